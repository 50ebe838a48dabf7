/*
 * Loads the script from the data folder and makes the instrument follow it. The measuring units
 * are rebuilt from the unit records, then measurements that need an input the script has not
 * enabled are taken out of the route. The units are touched only after the whole script has been
 * read, so a failed load leaves them as they were. The loaded flag is set as the last step.
 */
#include "online/script/OnlineScriptLoader.h"

#include <algorithm>

#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/paths/PathTable.h"
#include "text/format/InterfaceErrorText.h"

namespace k6200 {

namespace {

// Global AC and DC channel c is input c mod 4 of unit c / 4, whatever the channels per unit.
constexpr uint32_t inputsPerUnit = 4;
// The trigger mode rebuildUnits sets together with the run-up time step.
constexpr uint32_t runupByTime = 3;

} // namespace

// Errors may be null; the text then goes to the log alone.
bool OnlineScriptLoader::load(std::vector<std::wstring>* errors)
{
    loaded = false;
    script.releaseRecords();
    const std::wstring& folder = PathTable::current().dataFolder;
    int32_t code = script.loadFromFolder(folder);
    if (code != InterfaceError::NoError) {
        std::wstring text = interfaceErrorText(code);
        if (errors != nullptr) {
            errors->push_back(text);
        }
        Log::instance().print(0, L"Cannot load script %s/%s (%s).", folder, OnlineScript::fileName, text);
        script.releaseRecords();
        return false;
    }
    rebuildUnits();
    for (auto& record : script.measurements) {
        // Nodes without a measurement are passed over. A measurement with a disabled channel stays
        // in the list and only loses its place in the route.
        if (auto* measurement = record.node.content.measurement()) {
            if (!channelsAvailable(measurement->params)) {
                measurement->inRoute = 0;
            }
        }
    }
    Log::instance().print(0, L"Script loaded succesfully (%d meases).", script.measCount);
    loaded = true;
    return true;
}

void OnlineScriptLoader::rebuildUnits()
{
    InstrumentState& state = InstrumentState::instance();
    // Taken from the units as they were before the table is made anew.
    std::vector<MeasurementSet> before;
    // Copies, not pointers: createUnits replaces the table they come from.
    for (int32_t i = 0; i < state.unitCount(); ++i) {
        before.push_back(state.unit(i)->setup);
    }
    const auto count = static_cast<int32_t>(script.unitCount);
    state.createUnits(4, count);
    // A step of 0 in the script becomes 1 s.
    const float timeStep = std::max(static_cast<float>(script.runupTimeStep), 1.0f);
    for (int32_t i = 0; i < count; ++i) {
        MeasurementSet setup = script.units[static_cast<size_t>(i)].setup;
        setup.trigger.runupMode = runupByTime;
        setup.trigger.runupTime = timeStep;
        // With two units before and three in the script, units 0 and 1 keep their old settings and
        // unit 2 takes those of the newly created unit.
        const MeasurementSet& kept = i < static_cast<int32_t>(before.size()) ? before[static_cast<size_t>(i)]
                                                                            : state.unit(i)->setup;
        keepInstrumentInputSettings(setup, kept);
        state.setUnitSetup(i, setup);
    }
}

// Only the ISO classes and bearings stay with the instrument; the rest of the setup is the
// script's.
void keepInstrumentInputSettings(MeasurementSet& scripted, const MeasurementSet& instrument)
{
    scripted.isoClasses = instrument.isoClasses;
    scripted.bearings = instrument.bearings;
}

// Both channels must be enabled. A null channel passes, so a measurement with one channel depends
// on that one alone; other types of measurement always pass.
bool OnlineScriptLoader::channelsAvailable(const MeasParams& params) const
{
    const uint8_t* first = params.getChannel1();
    const uint8_t* second = params.getChannel2();
    if (params.isVibrationType()) {
        return acChannelEnabled(first) && acChannelEnabled(second);
    }
    if (params.isDcType()) {
        return dcChannelEnabled(first) && dcChannelEnabled(second);
    }
    if (params.isSpeed()) {
        return speedChannelEnabled(first) && speedChannelEnabled(second);
    }
    return true;
}

// Channel 6 is input 2 of unit 1. With two units in the script, channel 9 would be in unit 2,
// which the script does not describe, and counts as enabled.
bool OnlineScriptLoader::acChannelEnabled(const uint8_t* channel) const
{
    if (channel == nullptr || *channel / inputsPerUnit >= script.units.size()) {
        return true;
    }
    return script.units[*channel / inputsPerUnit].acEnabled[*channel % inputsPerUnit] == 1;
}

bool OnlineScriptLoader::dcChannelEnabled(const uint8_t* channel) const
{
    if (channel == nullptr || *channel / inputsPerUnit >= script.units.size()) {
        return true;
    }
    return script.units[*channel / inputsPerUnit].dcEnabled[*channel % inputsPerUnit] == 1;
}

// A speed channel is numbered by unit, without the division by four: channel 2 is the speed input
// of unit 2.
bool OnlineScriptLoader::speedChannelEnabled(const uint8_t* channel) const
{
    if (channel == nullptr || *channel >= script.units.size()) {
        return true;
    }
    return script.units[*channel].speedEnabled == 1;
}

} // namespace k6200
