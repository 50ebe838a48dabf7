#include "app/model/UnitProbe.h"

#include <vector>

#include "core/instrument/InstrumentState.h"
#include "device/usb/SetupCommand.h"
#include "device/usb/SignalSourceHw.h"

void probeMeasuringUnits(FtdiDriver& driver, const UsbUnitTable& units)
{
    if (!driver.isLoaded()) {
        return;
    }
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    // Each answer sets the channels of every unit, so a unit's supplies can change after its own probe.
    state.rememberIcpFlags();
    SignalSourceHw source(driver, units);
    std::vector<k6200::MeasuringUnit*> answered;
    for (int32_t index = 0; index < state.unitCount(); ++index) {
        k6200::MeasuringUnit* unit = state.unit(index);
        DeviceCommand answer {};
        if (source.configureUnitChannels(unit, &answer) == 0) {
            continue;
        }
        answered.push_back(unit);
        // An answer without a single input tells nothing, as a silent unit.
        const int channels = setupAnswerInputCount(answer.data());
        if (channels != 0) {
            state.setChannelsPerUnit(channels, channels);
        }
    }
    for (k6200::MeasuringUnit* unit : answered) {
        if (unit->icpFlagsChanged()) {
            source.configureUnitChannels(unit);
        }
    }
}
