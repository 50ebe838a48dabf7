// The sections of the instrument, its channels and its measuring units.

#include <fmt/format.h>

#include "core/instrument/InstrumentState.h"
#include "core/settings/BearingKeys.h"
#include "core/settings/Config.h"
#include "core/settings/IniValue.h"
#include "core/settings/SectionKeys.h"
#include "core/settings/SensorKeys.h"
#include "core/settings/UnitKeys.h"
#include "platform/WideFormat.h"

using k6200::InstrumentState;

namespace {

const wchar_t* const instrumentSection = L"INSTRUMENT";

// Indexes count from 0 but section names from 1, so index 0 of "sensor" gives "sensor1".
std::wstring numbered(std::wstring_view name, int32_t index)
{
    return fmt::format(L"{}{}", name, index + 1);
}

std::wstring acSection(int32_t channel)
{
    return numbered(L"sensor", channel);
}

// The first unit's section has no number and the second's is "meas settings2", so a "meas
// settings1" is never read or written.
std::wstring triggerSection(int32_t unitIndex)
{
    return unitIndex == 0 ? std::wstring(L"meas settings") : numbered(L"meas settings", unitIndex);
}

InstrumentState& state()
{
    return InstrumentState::instance();
}

// The sections' keys in the order they are written. Index keys name their number of values.
const SectionKey<InstrumentState> instrumentKeys[] = {
    iniKey(L"dc input in mA", &InstrumentState::dcInputInMilliamps),
    iniKey(L"dc input resistor[ohm]", &InstrumentState::dcInputResistor),
};

// The last arguments are counts, so group runs from 0 to 4 and foundation from 0 to 1.
const SectionKey<k6200::IsoMachineClass> machineKeys[] = {
    iniKey(L"group", &k6200::IsoMachineClass::group, 5),
    iniKey(L"foundation", &k6200::IsoMachineClass::foundation, 2),
};

// Before and behind the unit keys.
const SectionKey<k6200::SensorDC> dcSensorKeys[] = {
    iniKey(L"DCSensitivity", &k6200::SensorDC::sensitivity),
    iniKey(L"DCOffset", &k6200::SensorDC::offset),
};
const SectionKey<k6200::SensorDC> dcSensorAngleKeys[] = { iniKey(L"angle", &k6200::SensorDC::angle) };

const SectionKey<k6200::SensorTacho> tachoKeys[] = {
    iniKey(L"trig_th", &k6200::SensorTacho::triggerThreshold),
    iniKey(L"pulses per rotation", &k6200::SensorTacho::pulsesPerRotation),
    iniKey(L"min speed [hz]", &k6200::SensorTacho::minimumSpeed),
};

// The key texts, spelling included, are what saved files contain. A changed text would no longer
// find the value stored under the old one.
const SectionKey<k6200::TriggerSettings> triggerKeys[] = {
    iniKey(L"trig", &k6200::TriggerSettings::triggerSource),
    iniKey(L"TrigMode", &k6200::TriggerSettings::triggerMode),
    iniKey(L"pretrig", &k6200::TriggerSettings::pretrigger),
    iniKey(L"treshold_level", &k6200::TriggerSettings::thresholdLevel),
    iniKey(L"treshold_chanel", &k6200::TriggerSettings::thresholdChannel),
    iniKey(L"RunupMode", &k6200::TriggerSettings::runupMode),
    iniKey(L"RunupSpeed", &k6200::TriggerSettings::runupSpeed),
    iniKey(L"RunupTime", &k6200::TriggerSettings::runupTime),
    iniKey(L"edge", &k6200::TriggerSettings::edge, 2),
    iniKey(L"external th", &k6200::TriggerSettings::externalThreshold),
};
// Behind the trigger keys; a missing key keeps the held value.
const SectionKey<k6200::MeasurementSet> settlingKeys[] = {
    iniKey(L"settling prolongation", &k6200::MeasurementSet::settlingProlongation),
};

} // namespace

// The live state is both the target and the source of fallbacks, so a key missing from the file
// leaves the held value as it is.
void Config::readInstrument()
{
    // The step needs a name: an unnamed one would end at this line, before the keys are read.
    const SettingsStep session = step();
    readSectionKeys<InstrumentState>(instrumentSection, instrumentKeys, state(), state(), currentFile_);
}

void Config::writeInstrument()
{
    const SettingsStep session = step();
    writeSectionKeys<InstrumentState>(instrumentSection, instrumentKeys, state(), currentFile_);
}

// Builds the whole record first and hands it to the state in one call, so the held sensor is
// replaced, not merged with the file.
void Config::readSensor(int32_t channel)
{
    const SettingsStep session = step();
    // The record the keys are read into depends on the channel: the first starts as an
    // accelerometer, the others as a general sensor.
    k6200::SensorAC sensor = channel == 0 ? k6200::SensorAC::accelerometerDefault() : k6200::SensorAC::generalDefault();
    readSensorKeys(acSection(channel), sensor, currentFile_);
    state().setConfiguredAcSensor(channel, sensor);
}

void Config::writeSensor(int32_t channel)
{
    const SettingsStep session = step();
    // The state can return null for a channel, and nothing is then written, so a section already
    // in the file stays as it was.
    const k6200::SensorAC* sensor = state().configuredAcSensor(channel);
    if (!currentFile_.empty() && sensor != nullptr) {
        writeSensorKeys(acSection(channel), *sensor, currentFile_);
    }
}

void Config::readSensors()
{
    // This step outlives the loop, so the steps opened by each readSensor call share its copy of
    // the file instead of reading it again for each channel.
    const SettingsStep session = step();
    // The count comes from the live state, so the instrument's channels must be known before this
    // runs. With four channels it reads "sensor1" to "sensor4".
    for (int32_t g = 0; g < state().acChannelCount(); ++g) {
        readSensor(g);
    }
}

void Config::writeSensors()
{
    // Held across the loop so that the changes of all channels reach the file in one replacement
    // at the end.
    const SettingsStep session = step();
    for (int32_t g = 0; g < state().acChannelCount(); ++g) {
        writeSensor(g);
    }
}

void Config::readMachineSettings()
{
    const SettingsStep session = step();
    for (int32_t g = 0; g < state().acChannelCount(); ++g) {
        // A fresh record for each channel, with a default one as fallback: a missing key resets
        // the value to its default, unlike in readInstrument, where the held value stays.
        k6200::IsoMachineClass machineClass;
        readSectionKeys<k6200::IsoMachineClass>(
            numbered(L"MACHINE SETTINGS", g), machineKeys, machineClass, k6200::IsoMachineClass(), currentFile_);
        state().setMachineClass(g, machineClass);
    }
}

void Config::writeMachineSettings()
{
    const SettingsStep session = step();
    for (int32_t g = 0; g < state().acChannelCount(); ++g) {
        // Channels without a machine class are skipped and their sections left alone.
        if (const k6200::IsoMachineClass* machineClass = state().machineClass(g)) {
            writeSectionKeys<k6200::IsoMachineClass>(numbered(L"MACHINE SETTINGS", g), machineKeys, *machineClass, currentFile_);
        }
    }
}

// Each setting is built from scratch and replaces the held one. A channel whose section is missing
// therefore ends with no bearing as source, no name, and zeros for number, geometry and
// frequencies.
void Config::readBearings()
{
    const SettingsStep session = step();
    const std::filesystem::path& file = currentFile_;
    for (int32_t g = 0; g < state().acChannelCount(); ++g) {
        const std::wstring section = numbered(L"BEARING", g);
        k6200::BearingSetting setting;
        k6200::BearingRecord& bearing = setting.bearing;
        // The source is an index with three possible values, so it fits the byte it is stored in.
        setting.source
            = static_cast<uint8_t>(readIniIndex(section, L"source", k6200::BearingSetting::NoBearing, file, 3));
        bearing.number = static_cast<uint32_t>(readIniInt(section, L"ident", 0, file));
        bearing.setName(readIniText(section, L"type", {}, file).c_str());
        setting.outerRingRotates = readIniBool(section, L"rot out", false, file) ? 1 : 0;
        // Reads the keys shared with the recently used bearings. The number and name above are
        // this section's own handling and are not covered by that call.
        readBearingKeys(section, bearing, file);
        state().setBearing(g, setting);
    }
}

void Config::writeBearings()
{
    const SettingsStep session = step();
    const std::filesystem::path& file = currentFile_;
    // Without a file there is nothing to write, so the loop and its section names are skipped.
    if (file.empty()) {
        return;
    }
    for (int32_t g = 0; g < state().acChannelCount(); ++g) {
        const k6200::BearingSetting* setting = state().bearing(g);
        if (setting == nullptr) {
            continue;
        }
        const std::wstring section = numbered(L"BEARING", g);
        const k6200::BearingRecord& bearing = setting->bearing;
        writeIniInt(section, L"source", setting->source, file);
        // The unsigned number is written as a signed integer, and readBearings casts it back, so
        // large numbers keep their bits.
        writeIniInt(section, L"ident", static_cast<int32_t>(bearing.number), file);
        writeIniString(section, L"type", bearing.name, file);
        writeIniBool(section, L"rot out", setting->outerRingRotates != 0, file);
        writeBearingKeys(section, bearing, file);
    }
}

void Config::readDcSensor(int32_t channel)
{
    const SettingsStep session = step();
    const std::wstring section = numbered(L"sensorDC", channel);
    const k6200::SensorDC& defaults = k6200::SensorDC::defaultRecord();
    // A copy, because the keys are read into it while the shared default record must stay
    // unchanged as the fallback.
    k6200::SensorDC sensor = defaults;
    readSectionKeys<k6200::SensorDC>(section, dcSensorKeys, sensor, defaults, currentFile_);
    // Works on the unit inside the record, which holds the default unit at this point.
    readUnitKeys(section, sensor.unit, currentFile_);
    readSectionKeys<k6200::SensorDC>(section, dcSensorAngleKeys, sensor, defaults, currentFile_);
    state().setConfiguredDcSensor(channel, sensor);
}

void Config::writeDcSensor(int32_t channel)
{
    const SettingsStep session = step();
    const k6200::SensorDC* sensor = state().configuredDcSensor(channel);
    if (currentFile_.empty() || sensor == nullptr) {
        return;
    }
    const std::wstring section = numbered(L"sensorDC", channel);
    // The three calls fix the key order in the section: sensitivity and offset, then the unit's
    // keys, then the angle. That is why the angle has a table of its own.
    writeSectionKeys<k6200::SensorDC>(section, dcSensorKeys, *sensor, currentFile_);
    writeUnitKeys(section, sensor->unit, currentFile_);
    writeSectionKeys<k6200::SensorDC>(section, dcSensorAngleKeys, *sensor, currentFile_);
}

void Config::readDcSensors()
{
    // Keeps one copy of the file for all DC channels. The DC channels have their own count,
    // separate from the AC channels.
    const SettingsStep session = step();
    for (int32_t g = 0; g < state().dcChannelCount(); ++g) {
        readDcSensor(g);
    }
}

void Config::writeDcSensors()
{
    const SettingsStep session = step();
    for (int32_t g = 0; g < state().dcChannelCount(); ++g) {
        writeDcSensor(g);
    }
}

// The index is a measuring unit, not a channel: each unit has one tacho section, so unit 0 reads
// "tacho sensor1".
void Config::readTachoSensor(int32_t unitIndex)
{
    const SettingsStep session = step();
    k6200::SensorTacho sensor = k6200::SensorTacho::defaultRecord();
    readSectionKeys<k6200::SensorTacho>(
        numbered(L"tacho sensor", unitIndex), tachoKeys, sensor, k6200::SensorTacho::defaultRecord(), currentFile_);
    state().setConfiguredSpeedSensor(unitIndex, sensor);
}

void Config::writeTachoSensor(int32_t unitIndex)
{
    const SettingsStep session = step();
    // A unit without a configured speed sensor leaves its section unchanged.
    if (const k6200::SensorTacho* sensor = state().configuredSpeedSensor(unitIndex)) {
        writeSectionKeys<k6200::SensorTacho>(numbered(L"tacho sensor", unitIndex), tachoKeys, *sensor, currentFile_);
    }
}

void Config::readTachoSensors()
{
    const SettingsStep session = step();
    for (int32_t u = 0; u < state().unitCount(); ++u) {
        readTachoSensor(u);
    }
}

void Config::writeTachoSensors()
{
    const SettingsStep session = step();
    for (int32_t u = 0; u < state().unitCount(); ++u) {
        writeTachoSensor(u);
    }
}

// Reads straight into each unit's live setup rather than into a copy that is handed over
// afterwards. Two key tables share the unit's section but differ in what a missing key does.
void Config::readTriggerSettings()
{
    const SettingsStep session = step();
    // Default trigger settings, used as fallback for each unit, so a missing trigger key resets
    // its value.
    const k6200::TriggerSettings factory;
    for (int32_t u = 0; u < state().unitCount(); ++u) {
        const std::wstring section = triggerSection(u);
        // The unit is used without a null test, so the state must have one for each index below
        // unitCount().
        k6200::MeasurementSet& setup = state().unit(u)->setup;
        readSectionKeys<k6200::TriggerSettings>(section, triggerKeys, setup.trigger, factory, currentFile_);
        // The setup is its own fallback here, so a missing settling key keeps the held value while
        // the trigger keys above fall back to defaults.
        readSectionKeys<k6200::MeasurementSet>(section, settlingKeys, setup, setup, currentFile_);
    }
}

// Writes both tables into the same section, the trigger keys first. With two units the sections
// are "meas settings" and "meas settings2".
void Config::writeTriggerSettings()
{
    const SettingsStep session = step();
    for (int32_t u = 0; u < state().unitCount(); ++u) {
        const std::wstring section = triggerSection(u);
        const k6200::MeasurementSet& setup = state().unit(u)->setup;
        writeSectionKeys<k6200::TriggerSettings>(section, triggerKeys, setup.trigger, currentFile_);
        writeSectionKeys<k6200::MeasurementSet>(section, settlingKeys, setup, currentFile_);
    }
}
