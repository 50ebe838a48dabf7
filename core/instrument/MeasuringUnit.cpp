#include "core/instrument/MeasuringUnit.h"

namespace k6200 {

namespace {

uint32_t slot(uint32_t channel)
{
    return channel < MeasuringUnit::channelSlots ? channel : 0;
}

} // namespace

MeasuringUnit::MeasuringUnit()
    : setup(MeasurementSet::defaultRecord())
{
    for (SensorAC& sensor : setup.acSensors) {
        sensor.icp = 0;
    }
}

// Replayed records do not reach the instrument yet: a record unit has no player and so no sensors.
const SensorAC* MeasuringUnit::acSensor(uint32_t channel) const
{
    return replaysRecord() ? nullptr : &setup.acSensors[slot(channel)];
}

const SensorDC* MeasuringUnit::dcSensor(uint32_t channel) const
{
    return replaysRecord() ? nullptr : &setup.dcSensors[slot(channel)];
}

const SensorTacho* MeasuringUnit::speedSensor() const
{
    return replaysRecord() ? nullptr : &setup.tachoSensor;
}

bool MeasuringUnit::setAcSensor(uint32_t channel, const SensorAC& sensor)
{
    if (channel >= channelSlots || replaysRecord()) {
        return false;
    }
    setup.acSensors[channel] = sensor;
    return true;
}

bool MeasuringUnit::setDcSensor(uint32_t channel, const SensorDC& sensor)
{
    if (channel >= channelSlots || replaysRecord()) {
        return false;
    }
    setup.dcSensors[channel] = sensor;
    return true;
}

bool MeasuringUnit::setSpeedSensor(const SensorTacho& sensor)
{
    if (replaysRecord()) {
        return false;
    }
    setup.tachoSensor = sensor;
    return true;
}

bool MeasuringUnit::hasAcChannel(uint32_t channel) const
{
    return channel < channelSlots && !replaysRecord();
}

bool MeasuringUnit::hasDcChannel(uint32_t channel) const
{
    return channel < channelSlots && !replaysRecord();
}

void MeasuringUnit::rememberIcpFlags()
{
    std::array<uint8_t, channelSlots> flags {};
    for (uint32_t c = 0; c < channelSlots; ++c) {
        flags[c] = setup.acSensors[c].icp;
    }
    rememberedIcp = flags;
}

bool MeasuringUnit::icpFlagsChanged() const
{
    if (!rememberedIcp) {
        return true;
    }
    for (uint32_t c = 0; c < channelSlots; ++c) {
        if ((*rememberedIcp)[c] != setup.acSensors[c].icp) {
            return true;
        }
    }
    return false;
}

} // namespace k6200
