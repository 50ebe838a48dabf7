/*
 * Moves an AC sensor between its record and a settings section. Both functions must keep the same
 * key names, and the write order is the key order of a new section.
 */
#include "core/settings/SensorKeys.h"

#include "core/settings/IniValue.h"
#include "core/settings/UnitKeys.h"

void readSensorKeys(std::wstring_view section, k6200::SensorAC& sensor, const std::filesystem::path& file)
{
    sensor.sensitivity = readIniFloat(section, L"sensitivity", sensor.sensitivity, file);
    // The file holds a flag word, the record a number, hence the conversion both ways.
    sensor.icp = readIniBool(section, L"ICP", sensor.icp != 0, file) ? 1 : 0;
    readUnitKeys(section, sensor.unit, file);
    sensor.angle = readIniFloat(section, L"angle", sensor.angle, file);
    // Narrowed to a byte, so 257 would become 1.
    sensor.gapChannel = static_cast<uint8_t>(readIniInt(section, L"gap channel", sensor.gapChannel, file));
}

void writeSensorKeys(std::wstring_view section, const k6200::SensorAC& sensor, const std::filesystem::path& file)
{
    writeIniFloat(section, L"sensitivity", sensor.sensitivity, file);
    writeIniBool(section, L"ICP", sensor.icp != 0, file);
    writeUnitKeys(section, sensor.unit, file);
    writeIniFloat(section, L"angle", sensor.angle, file);
    writeIniInt(section, L"gap channel", sensor.gapChannel, file);
}
