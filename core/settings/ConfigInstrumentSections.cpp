// The sections of the instrument, its channels and its measuring units.

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/instrument/InstrumentState.h"
#include "core/settings/BearingKeys.h"
#include "core/settings/Config.h"
#include "core/settings/IniValue.h"
#include "core/settings/SensorKeys.h"
#include "core/settings/UnitKeys.h"

using k6200::InstrumentState;

namespace {

const wchar_t* const instrumentSection = L"INSTRUMENT";

std::wstring numbered(std::wstring_view name, int32_t index)
{
    return fmt::format(L"{}{}", name, index + 1);
}

std::wstring acSection(int32_t channel)
{
    return numbered(L"sensor", channel);
}

std::wstring triggerSection(int32_t unitIndex)
{
    return unitIndex == 0 ? std::wstring(L"meas settings") : numbered(L"meas settings", unitIndex);
}

InstrumentState& state()
{
    return InstrumentState::instance();
}

} // namespace

void Config::readInstrument()
{
    InstrumentState& s = state();
    s.dcInputInMilliamps = readIniBool(instrumentSection, L"dc input in mA", s.dcInputInMilliamps, currentFile_);
    s.dcInputResistor = readIniDouble(instrumentSection, L"dc input resistor[ohm]", s.dcInputResistor, currentFile_);
}

void Config::writeInstrument()
{
    if (currentFile_.empty()) {
        return;
    }
    writeIniBool(instrumentSection, L"dc input in mA", state().dcInputInMilliamps, currentFile_);
    writeIniDouble(instrumentSection, L"dc input resistor[ohm]", state().dcInputResistor, currentFile_);
}

void Config::readSensor(int32_t channel)
{
    k6200::SensorAC sensor = channel == 0 ? k6200::SensorAC::accelerometerDefault() : k6200::SensorAC::generalDefault();
    readSensorKeys(acSection(channel), sensor, currentFile_);
    state().setConfiguredAcSensor(channel, sensor);
}

void Config::writeSensor(int32_t channel)
{
    const k6200::SensorAC* sensor = state().configuredAcSensor(channel);
    if (!currentFile_.empty() && sensor != nullptr) {
        writeSensorKeys(acSection(channel), *sensor, currentFile_);
    }
}

void Config::readSensors()
{
    for (int32_t g = 0; g < state().acChannelCount(); ++g) {
        readSensor(g);
    }
}

void Config::writeSensors()
{
    for (int32_t g = 0; g < state().acChannelCount(); ++g) {
        writeSensor(g);
    }
}

void Config::readMachineSettings()
{
    for (int32_t g = 0; g < state().acChannelCount(); ++g) {
        const std::wstring section = numbered(L"MACHINE SETTINGS", g);
        k6200::IsoMachineClass machineClass;
        machineClass.group = static_cast<uint8_t>(readIniIndex(section, L"group", 0, currentFile_, 5));
        machineClass.foundation = static_cast<uint8_t>(readIniIndex(section, L"foundation", 0, currentFile_, 2));
        state().setMachineClass(g, machineClass);
    }
}

void Config::writeMachineSettings()
{
    if (currentFile_.empty()) {
        return;
    }
    for (int32_t g = 0; g < state().acChannelCount(); ++g) {
        if (const k6200::IsoMachineClass* machineClass = state().machineClass(g)) {
            const std::wstring section = numbered(L"MACHINE SETTINGS", g);
            writeIniInt(section, L"group", machineClass->group, currentFile_);
            writeIniInt(section, L"foundation", machineClass->foundation, currentFile_);
        }
    }
}

void Config::readBearings()
{
    const std::filesystem::path& file = currentFile_;
    for (int32_t g = 0; g < state().acChannelCount(); ++g) {
        const std::wstring section = numbered(L"BEARING", g);
        k6200::BearingSetting setting;
        k6200::BearingRecord& bearing = setting.bearing;
        setting.source
            = static_cast<uint8_t>(readIniIndex(section, L"source", k6200::BearingSetting::NoBearing, file, 3));
        bearing.number = static_cast<uint32_t>(readIniInt(section, L"ident", 0, file));
        bearing.setName(readIniText(section, L"type", {}, file).c_str());
        setting.outerRingRotates = readIniBool(section, L"rot out", false, file) ? 1 : 0;
        readBearingKeys(section, bearing, file);
        state().setBearing(g, setting);
    }
}

void Config::writeBearings()
{
    const std::filesystem::path& file = currentFile_;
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
        writeIniInt(section, L"ident", static_cast<int32_t>(bearing.number), file);
        writeIniString(section, L"type", bearing.name, file);
        writeIniBool(section, L"rot out", setting->outerRingRotates != 0, file);
        writeBearingKeys(section, bearing, file);
    }
}

void Config::readDcSensor(int32_t channel)
{
    const std::wstring section = numbered(L"sensorDC", channel);
    k6200::SensorDC sensor = k6200::SensorDC::defaultRecord();
    sensor.sensitivity = readIniFloat(section, L"DCSensitivity", sensor.sensitivity, currentFile_);
    sensor.offset = readIniFloat(section, L"DCOffset", sensor.offset, currentFile_);
    readUnitKeys(section, sensor.unit, currentFile_);
    sensor.angle = readIniFloat(section, L"angle", sensor.angle, currentFile_);
    state().setConfiguredDcSensor(channel, sensor);
}

void Config::writeDcSensor(int32_t channel)
{
    const k6200::SensorDC* sensor = state().configuredDcSensor(channel);
    if (currentFile_.empty() || sensor == nullptr) {
        return;
    }
    const std::wstring section = numbered(L"sensorDC", channel);
    writeIniFloat(section, L"DCSensitivity", sensor->sensitivity, currentFile_);
    writeIniFloat(section, L"DCOffset", sensor->offset, currentFile_);
    writeUnitKeys(section, sensor->unit, currentFile_);
    writeIniFloat(section, L"angle", sensor->angle, currentFile_);
}

void Config::readDcSensors()
{
    for (int32_t g = 0; g < state().dcChannelCount(); ++g) {
        readDcSensor(g);
    }
}

void Config::writeDcSensors()
{
    for (int32_t g = 0; g < state().dcChannelCount(); ++g) {
        writeDcSensor(g);
    }
}

void Config::readTachoSensor(int32_t unitIndex)
{
    const std::wstring section = numbered(L"tacho sensor", unitIndex);
    k6200::SensorTacho sensor = k6200::SensorTacho::defaultRecord();
    sensor.triggerThreshold = readIniFloat(section, L"trig_th", sensor.triggerThreshold, currentFile_);
    sensor.pulsesPerRotation = readIniDouble(section, L"pulses per rotation", sensor.pulsesPerRotation, currentFile_);
    sensor.minimumSpeed = readIniDouble(section, L"min speed [hz]", sensor.minimumSpeed, currentFile_);
    state().setConfiguredSpeedSensor(unitIndex, sensor);
}

void Config::writeTachoSensor(int32_t unitIndex)
{
    const k6200::SensorTacho* sensor = state().configuredSpeedSensor(unitIndex);
    if (currentFile_.empty() || sensor == nullptr) {
        return;
    }
    const std::wstring section = numbered(L"tacho sensor", unitIndex);
    writeIniFloat(section, L"trig_th", sensor->triggerThreshold, currentFile_);
    writeIniDouble(section, L"pulses per rotation", sensor->pulsesPerRotation, currentFile_);
    writeIniDouble(section, L"min speed [hz]", sensor->minimumSpeed, currentFile_);
}

void Config::readTachoSensors()
{
    for (int32_t u = 0; u < state().unitCount(); ++u) {
        readTachoSensor(u);
    }
}

void Config::writeTachoSensors()
{
    for (int32_t u = 0; u < state().unitCount(); ++u) {
        writeTachoSensor(u);
    }
}

void Config::readTriggerSettings()
{
    const std::filesystem::path& file = currentFile_;
    const k6200::TriggerSettings factory;
    for (int32_t u = 0; u < state().unitCount(); ++u) {
        const std::wstring section = triggerSection(u);
        k6200::MeasurementSet& setup = state().unit(u)->setup;
        k6200::TriggerSettings& t = setup.trigger;
        t.triggerSource
            = static_cast<uint32_t>(readIniInt(section, L"trig", static_cast<int32_t>(factory.triggerSource), file));
        t.triggerMode
            = static_cast<uint32_t>(readIniInt(section, L"TrigMode", static_cast<int32_t>(factory.triggerMode), file));
        t.pretrigger
            = static_cast<uint32_t>(readIniInt(section, L"pretrig", static_cast<int32_t>(factory.pretrigger), file));
        t.thresholdLevel = readIniFloat(section, L"treshold_level", factory.thresholdLevel, file);
        t.thresholdChannel
            = static_cast<uint8_t>(readIniInt(section, L"treshold_chanel", factory.thresholdChannel, file));
        t.runupMode
            = static_cast<uint32_t>(readIniInt(section, L"RunupMode", static_cast<int32_t>(factory.runupMode), file));
        t.runupSpeed = readIniFloat(section, L"RunupSpeed", factory.runupSpeed, file);
        t.runupTime = readIniFloat(section, L"RunupTime", factory.runupTime, file);
        t.edge = static_cast<uint32_t>(readIniIndex(section, L"edge", static_cast<int32_t>(factory.edge), file, 2));
        t.externalThreshold = readIniFloat(section, L"external th", factory.externalThreshold, file);
        setup.settlingProlongation = static_cast<uint32_t>(
            readIniInt(section, L"settling prolongation", static_cast<int32_t>(setup.settlingProlongation), file));
    }
}

void Config::writeTriggerSettings()
{
    const std::filesystem::path& file = currentFile_;
    if (file.empty()) {
        return;
    }
    for (int32_t u = 0; u < state().unitCount(); ++u) {
        const std::wstring section = triggerSection(u);
        const k6200::MeasurementSet& setup = state().unit(u)->setup;
        const k6200::TriggerSettings& t = setup.trigger;
        writeIniInt(section, L"trig", static_cast<int32_t>(t.triggerSource), file);
        writeIniInt(section, L"TrigMode", static_cast<int32_t>(t.triggerMode), file);
        writeIniInt(section, L"pretrig", static_cast<int32_t>(t.pretrigger), file);
        writeIniFloat(section, L"treshold_level", t.thresholdLevel, file);
        writeIniInt(section, L"treshold_chanel", t.thresholdChannel, file);
        writeIniInt(section, L"RunupMode", static_cast<int32_t>(t.runupMode), file);
        writeIniFloat(section, L"RunupSpeed", t.runupSpeed, file);
        writeIniFloat(section, L"RunupTime", t.runupTime, file);
        writeIniInt(section, L"edge", static_cast<int32_t>(t.edge), file);
        writeIniFloat(section, L"external th", t.externalThreshold, file);
        writeIniInt(section, L"settling prolongation", static_cast<int32_t>(setup.settlingProlongation), file);
    }
}
