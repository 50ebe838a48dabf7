/*
 * Builds current sensor records by taking the default one and overwriting just the fields the
 * older data supplies, so the others keep their defaults.
 */
#include "core/measure/OldSensor.h"

#include "core/stream/LittleEndian.h"

namespace k6200 {

SensorAC convertOldSensorAC(const uint8_t* entry, float angle)
{
    SensorAC sensor = SensorAC::generalDefault();
    sensor.leadingWord = loadU32LE(entry);
    sensor.icp = entry[4];
    // The entry is packed: the one-byte flag at offset 4 puts this float at the unaligned offset
    // 5.
    sensor.sensitivity = loadFloatLE(entry + 5);
    sensor.unit = Unit(static_cast<UnitTypeIdEnum>(loadU32LE(entry + 9)), static_cast<int32_t>(loadU32LE(entry + 13)));
    sensor.angle = angle;
    return sensor;
}

SensorTacho convertOldSensorTacho(double threshold)
{
    SensorTacho sensor = SensorTacho::defaultRecord();
    sensor.triggerThreshold = static_cast<float>(threshold);
    return sensor;
}

} // namespace k6200
