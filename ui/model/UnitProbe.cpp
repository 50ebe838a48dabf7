/*
 * Matches the channel count in the shared InstrumentState to what the units report. Each unit is
 * configured, its answer counted by reportedChannels, and the unit configured again if its ICP
 * flags changed.
 */
#include "ui/model/UnitProbe.h"

#include <cstring>

#include "core/instrument/InstrumentState.h"
#include "device/usb/SignalSourceHw.h"

namespace {

// The set-up answer's per-channel calibration factors (host order after the exchange): an input
// the unit does not carry reports 0.
constexpr size_t firstFactorByte = 13;
constexpr int inputsPerUnit = 4;

int reportedChannels(const DeviceCommand& answer)
{
    int count = 0;
    for (int input = 0; input < inputsPerUnit; ++input) {
        float factor = 0.0f;
        // The factors start at bytes 13, 17, 21 and 25, which are not aligned for a float, hence
        // the copy.
        std::memcpy(&factor, answer.data() + firstFactorByte + 4 * static_cast<size_t>(input), sizeof factor);
        if (factor != 0.0f) {
            ++count;
        }
    }
    return count;
}

} // namespace

void probeMeasuringUnits(FtdiDriver& driver, const UsbUnitTable& units)
{
    if (!driver.isLoaded()) {
        return;
    }
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    for (int32_t index = 0; index < state.unitCount(); ++index) {
        k6200::MeasuringUnit* unit = state.unit(index);
        // Must come before setChannelsPerUnit, as icpFlagsChanged compares with the flags
        // remembered here.
        unit->rememberIcpFlags();
        SignalSourceHw source(driver, units);
        DeviceCommand answer {};
        if (source.configureUnitChannels(unit, &answer) == 0) {
            continue;
        }
        const int channels = reportedChannels(answer);
        state.setChannelsPerUnit(channels, channels);
        if (unit->icpFlagsChanged()) {
            source.configureUnitChannels(unit);
        }
    }
}
