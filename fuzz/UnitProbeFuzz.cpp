// The measuring unit's answers at start and on the status pages, in two parts of the input: the
// answers to the probe that asks every unit which inputs it carries (the first byte picks the
// sensors with supplies), then the status replies of output mode, read as the status pages read
// them until the unit stops answering.

#include <cstdint>

#include "app/model/UnitProbe.h"
#include "core/instrument/InstrumentState.h"
#include "device/usb/SignalSourceHw.h"
#include "fuzz/FuzzBridge.h"
#include "fuzz/FuzzTarget.h"
#include "module/selftest/model/StatusValues.h"

namespace {

void probe(fuzz::Input answers)
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.createUnits(1, 1);
    state.setChannelsPerUnit(4, 4);
    const uint8_t supplies = answers.empty() ? 0 : answers[0];
    for (size_t channel = 0; channel < state.unit(0)->setup.acSensors.size(); ++channel) {
        state.unit(0)->setup.acSensors[channel].icp = (supplies >> channel) & 1;
    }
    fuzz::FuzzBridge bridge(answers.empty() ? answers : answers.subspan(1));
    probeMeasuringUnits(bridge, bridge.units());
}

void readStatus(fuzz::Input replies)
{
    fuzz::FuzzBridge bridge(replies);
    SignalSourceHw source(bridge, bridge.units());
    source.attach(k6200::InstrumentState::instance().unit(0));
    if (!source.connect() || !source.startOutput(false, 25.0f)) {
        return;
    }
    StatusValues read;
    while (source.readOutputValues(read.periodCount, read.batteryWord, read.temperatureWord1, read.temperatureWord2)) {
        statusValues::voltageText(statusValues::batteryVolts(read.batteryWord));
        statusValues::temperatureText(read.temperatureWord1);
        statusValues::temperatureText(read.temperatureWord2);
        statusValues::periodFrequency(read.periodCount);
    }
    source.stopOutput();
    source.disconnect();
}

void run(fuzz::Input input)
{
    const auto parts = fuzz::splitParts(input, 2);
    probe(parts[0]);
    readStatus(parts[1]);
}

const fuzz::Registration registration("UnitProbe", run);

} // namespace
