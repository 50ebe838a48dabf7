/*
 * Compares the sensors saved with results against those on the inputs now and sorts the
 * differences into errors and warnings. Each stored sensor is led through the definition to a
 * channel number, and the callback turns that number into the present sensor. Nothing is stopped
 * here: the caller decides what the lists mean.
 */
#include "module/wex/model/SensorCheck.h"

#include "core/measure/MeasParams.h"
#include "core/util/Printf.h"
#include "text/format/ChannelText.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/CommonTexts.h"

namespace wex {

namespace {

std::wstring icpText(uint8_t icp) { return icp != 0 ? CommonTexts.On.str() : CommonTexts.Off.str(); }

} // namespace

SensorChanges compareSensors(const std::vector<k6200::SensorAC>& stored, const k6200::MeasParams& definition,
    const std::function<const k6200::SensorAC*(int32_t channel)>& present)
{
    SensorChanges changes;
    for (size_t i = 0; i < stored.size(); ++i) {
        const uint8_t* input = definition.getChannel(static_cast<int>(i));
        if (input == nullptr) {
            continue;
        }
        // The stored index is not the channel: with input 0 of the definition on channel 3, stored
        // sensor 0 is compared with present(3).
        const k6200::SensorAC* now = present(*input);
        if (now == nullptr) {
            continue;
        }
        const k6200::SensorAC& was = stored[i];
        const std::wstring channel = acChannelText(*input);
        const auto line = [&](const LocalizedText& what, const std::wstring& before, const std::wstring& after) {
            return printfText(std::wstring_view(L"%s: %s (%s - %s)"), channel, what.str(), before, after);
        };
        if (!(was.unit == now->unit)) {
            changes.errors.push_back(line(CommonTexts.UnitChanged, unitText(&was.unit), unitText(&now->unit)));
        }
        // Compared exactly, without a tolerance, so the smallest difference warns. The checks are
        // independent: one sensor can add up to three lines.
        if (was.sensitivity != now->sensitivity) {
            changes.warnings.push_back(
                line(CommonTexts.SenssitivityChaged, floatText(&was.sensitivity), floatText(&now->sensitivity)));
        }
        if (was.icp != now->icp) {
            changes.warnings.push_back(line(CommonTexts.IcpChanged, icpText(was.icp), icpText(now->icp)));
        }
    }
    return changes;
}

} // namespace wex
