/*
 * Gives a measuring unit's sensors and inputs from one of two sources, chosen by its kind on each
 * call: the open record player for a record unit, the unit's own set-up for any other. A record
 * unit without a player therefore has no sensors or channels, and its setters report failure. The
 * ICP memory works on the set-up alone, so a replayed record's sensors play no part in it.
 */
#include "core/instrument/MeasuringUnit.h"

#include "core/records/RecordPlayer.h"

namespace k6200 {

namespace {

// Turns a channel of 4 or more into 0, so reading a sensor cannot run past the arrays; 3 stays 3
// and 4 becomes 0.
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

// The destructor is defined here because the header only declares RecordPlayer, and deleting it
// through the unique pointer needs the complete type.
MeasuringUnit::~MeasuringUnit()
{
    releaseRecordPlayer();
}

void MeasuringUnit::releaseRecordPlayer()
{
    if (recordPlayer) {
        recordPlayer->close();
        recordPlayer.reset();
    }
}

const SensorAC* MeasuringUnit::acSensor(uint32_t channel) const
{
    if (replaysRecord()) {
        return recordPlayer ? &recordPlayer->getFormat().acSensors[slot(channel)] : nullptr;
    }
    return &setup.acSensors[slot(channel)];
}

const SensorDC* MeasuringUnit::dcSensor(uint32_t channel) const
{
    if (replaysRecord()) {
        return recordPlayer ? &recordPlayer->getFormat().dcSensors[slot(channel)] : nullptr;
    }
    return &setup.dcSensors[slot(channel)];
}

const SensorTacho* MeasuringUnit::speedSensor() const
{
    if (replaysRecord()) {
        return recordPlayer ? &recordPlayer->getSensorTacho(0) : nullptr;
    }
    return &setup.tachoSensor;
}

bool MeasuringUnit::setAcSensor(uint32_t channel, const SensorAC& sensor)
{
    // Unlike reading, writing refuses a channel of 4 or more, as falling back to 0 would overwrite
    // the wrong sensor.
    if (channel >= channelSlots) {
        return false;
    }
    if (replaysRecord()) {
        if (recordPlayer) {
            recordPlayer->setSensorAC(static_cast<int32_t>(channel), sensor);
        }
        return recordPlayer != nullptr;
    }
    setup.acSensors[channel] = sensor;
    return true;
}

bool MeasuringUnit::setDcSensor(uint32_t channel, const SensorDC& sensor)
{
    if (channel >= channelSlots) {
        return false;
    }
    if (replaysRecord()) {
        if (recordPlayer) {
            recordPlayer->setSensorDC(static_cast<int32_t>(channel), sensor);
        }
        return recordPlayer != nullptr;
    }
    setup.dcSensors[channel] = sensor;
    return true;
}

bool MeasuringUnit::setSpeedSensor(const SensorTacho& sensor)
{
    if (replaysRecord()) {
        if (recordPlayer) {
            recordPlayer->setSensorTacho(0, sensor);
        }
        return recordPlayer != nullptr;
    }
    setup.tachoSensor = sensor;
    return true;
}

bool MeasuringUnit::hasAcChannel(uint32_t channel) const
{
    if (channel >= channelSlots) {
        return false;
    }
    if (replaysRecord()) {
        return recordPlayer && recordPlayer->getFormat().isAcEnabled(static_cast<int>(channel)) != 0;
    }
    // A unit of any other kind reports all four inputs, whatever acChannelsInUse says.
    return true;
}

bool MeasuringUnit::hasDcChannel(uint32_t channel) const
{
    if (channel >= channelSlots) {
        return false;
    }
    if (replaysRecord()) {
        return recordPlayer && recordPlayer->getFormat().isDcEnabled(static_cast<int>(channel)) != 0;
    }
    return true;
}

bool MeasuringUnit::hasPulseSetting() const
{
    const SensorTacho* tacho = speedSensor();
    // Any value other than exactly 1.0 counts as a setting, 0.5 as much as 2.0.
    return tacho != nullptr && tacho->pulsesPerRotation != 1.0;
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
