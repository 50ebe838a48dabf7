/*
 * Gathers the sensors, trigger, machine classes and bearings of a measurement into one block that
 * holds further blocks. write announces the size from blockSize, which asks the sensors and
 * bearings for theirs and adds fixedBytes for the rest; read takes the parts in the same order. A
 * part added to one of these methods has to be added to the others, and to equals.
 */
#include "core/project/MeasurementSet.h"

#include <algorithm>

#include "core/stream/Block.h"

namespace k6200 {

namespace {

template <typename Record, size_t N> uint32_t sumOfBlockSizes(const std::array<Record, N>& records)
{
    uint32_t sum = 0;
    for (const Record& record : records) {
        sum += record.blockSize();
    }
    return sum;
}

template <typename Record, size_t N> bool writeAll(Stream& stream, const std::array<Record, N>& records)
{
    return std::all_of(records.begin(), records.end(), [&](const Record& record) { return record.write(stream); });
}

// Stops at the first record that fails; the records behind it keep what they held before.
template <typename Record, size_t N> bool readAll(BlockReader& reader, std::array<Record, N>& records)
{
    return std::all_of(records.begin(), records.end(), [&](Record& record) { return reader.readRecord(record); });
}

// The three counts are stored but carry nothing the reader needs.
constexpr uint32_t countFieldsBytes = 12;
// The 8 is placeSpeed and the last 4 settlingProlongation; the first 4 is the block's surplus over
// its fields. The trigger and the machine classes have constant sizes, so they can be counted
// here.
constexpr uint32_t fixedBytes = 4 + countFieldsBytes + TriggerSettings::blockBytes
    + MeasurementSet::channelCount * IsoMachineClass::blockBytes + 8 + 4;

} // namespace

MeasurementSet::MeasurementSet()
{
    // Slot 0 differs from the rest and must be set after the fill, which would overwrite it.
    acSensors.fill(SensorAC::generalDefault());
    acSensors[0] = SensorAC::accelerometerDefault();
}

const MeasurementSet& MeasurementSet::defaultRecord()
{
    static const MeasurementSet record;
    return record;
}

uint32_t MeasurementSet::blockSize() const
{
    return fixedBytes + sumOfBlockSizes(acSensors) + sumOfBlockSizes(dcSensors) + tachoSensor.blockSize()
        + sumOfBlockSizes(bearings);
}

bool MeasurementSet::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && stream.writeU32(acSensorCount) && writeAll(stream, acSensors)
        && stream.writeU32(dcSensorCount) && writeAll(stream, dcSensors) && stream.writeU32(tachoSensorCount)
        && tachoSensor.write(stream) && trigger.write(stream) && writeAll(stream, isoClasses)
        && writeAll(stream, bearings) && stream.writeDouble(placeSpeed) && stream.writeU32(settlingProlongation)
        && writer.end();
}

bool MeasurementSet::read(Stream& stream)
{
    *this = defaultRecord();
    uint32_t storedCount = 0;
    BlockReader reader;
    // The number of records read follows from the array sizes; the counts are consumed to keep the
    // reader in step with write.
    return reader.begin(stream) && reader.readU32(storedCount) && readAll(reader, acSensors)
        && reader.readU32(storedCount) && readAll(reader, dcSensors) && reader.readU32(storedCount)
        && reader.readRecord(tachoSensor) && reader.readRecord(trigger) && readAll(reader, isoClasses)
        && readAll(reader, bearings) && reader.readDouble(placeSpeed) && reader.readU32(settlingProlongation)
        && reader.end();
}

bool MeasurementSet::equals(const MeasurementSet& other) const
{
    // Bearings and machine classes are compared through their own equals, in array order, so the
    // same bearing in another slot is a difference.
    auto sameBearings = std::equal(bearings.begin(), bearings.end(), other.bearings.begin(),
        [](const BearingSetting& a, const BearingSetting& b) { return a.equals(b); });
    auto sameIsoClasses = std::equal(isoClasses.begin(), isoClasses.end(), other.isoClasses.begin(),
        [](const IsoMachineClass& a, const IsoMachineClass& b) { return a.equals(b); });
    return acSensors == other.acSensors && dcSensors == other.dcSensors && tachoSensor == other.tachoSensor
        && trigger.equals(other.trigger) && sameIsoClasses && sameBearings && placeSpeed == other.placeSpeed
        && settlingProlongation == other.settlingProlongation;
}

} // namespace k6200
