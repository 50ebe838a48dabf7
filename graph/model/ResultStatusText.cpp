/*
 * Words a result's status as one line. The tests run in order of precedence and the first that
 * matches wins, so a status with both an ICP error and low speed shows only the ICP error. Moving
 * a test changes which fault the user sees.
 */
#include "graph/model/ResultStatusText.h"

#include "core/result/ResultStatus.h"
#include "text/sections/ErrorTexts.h"

namespace {

// "text 1,2" for both channels, else "text n" for the one.
std::wstring onChannels(const std::wstring& text, bool first, bool second, int channel1, int channel2)
{
    if (first && second)
        return text + L" " + std::to_wstring(channel1 + 1) + L"," + std::to_wstring(channel2 + 1);
    // Channel numbers count from 0 and are shown from 1: channel 0 alone reads "text 1".
    return text + L" " + std::to_wstring((first ? channel1 : channel2) + 1);
}

} // namespace

std::wstring noTriggerOrSpeedText(bool triggerControlled, double speed)
{
    // Under trigger control the speed is not looked at, even when it is 0.
    if (triggerControlled)
        return ErrorTexts.NoTrig;
    return speed > 0.0 ? ErrorTexts.LoSpeed.str() : ErrorTexts.NoSpeed.str();
}

std::wstring resultStatusText(uint32_t status, int channel1, int channel2, bool triggerControlled, double speed)
{
    if (status == 0)
        return {};
    if (hasIcpError(status))
        return onChannels(ErrorTexts.Icp, hasIcpError1(status), hasIcpError2(status), channel1, channel2);
    if (hasOverload(status))
        return onChannels(ErrorTexts.Overload, hasOverload1(status), hasOverload2(status), channel1, channel2);
    if (hasLowSpeed(status))
        return noTriggerOrSpeedText(triggerControlled, speed);
    if (hasHighSpeed(status))
        return ErrorTexts.HiSpeed;
    if (hasUnstableAmplitude(status))
        return ErrorTexts.UnstableAmplitude;
    if (hasUnstablePhase(status))
        return ErrorTexts.UnstablePhase;
    if (hasUnstableSpeed(status))
        return ErrorTexts.UnstableSpeed;
    // A status whose bits match none of the tests gives no line, just like 0.
    return {};
}
