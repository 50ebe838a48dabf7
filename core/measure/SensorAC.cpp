/*
 * Supplies the two shared default records of an AC sensor and stores, restores and compares such a
 * record. Writer and reader go through the fields in the same order, so a change to one needs the
 * same change in the other and in blockSize.
 */
#include "core/measure/SensorAC.h"

#include "core/stream/Block.h"

namespace k6200 {

const SensorAC& SensorAC::generalDefault()
{
    static const SensorAC general;
    return general;
}

const SensorAC& SensorAC::accelerometerDefault()
{
    static const SensorAC accelerometer = [] {
        SensorAC sensor;
        sensor.icp = 1;
        sensor.sensitivity = 100.0f;
        sensor.unit = Unit(UnitG);
        return sensor;
    }();
    return accelerometer;
}

uint32_t SensorAC::blockSize() const
{
    // The 26 is the block's size word (4), the fixed fields (4 + 1 + 4 + 4 + 1 + 4 = 18) and the
    // name's count (4). A five-letter name adds 5 bytes, without a terminator.
    return 26 + unit.blockSize() + name.length();
}

bool SensorAC::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && stream.writeU32(leadingWord) && stream.writeU8(icp)
        && stream.writeFloat(sensitivity) && stream.writeFloat(angle) && unit.write(stream)
        && stream.writeU8(gapChannel) && BlockWriter::writeText(stream, name.bytes, SensorName::capacity)
        && stream.writeU32(trailingWord) && writer.end();
}

bool SensorAC::read(Stream& stream)
{
    *this = generalDefault();
    // The defaults are already in place, so a failure further down leaves a mix of read and
    // default values.
    BlockReader reader;
    return reader.begin(stream) && reader.readU32(leadingWord) && reader.readU8(icp) && reader.readFloat(sensitivity)
        && reader.readFloat(angle) && reader.readUnitField(unit) && reader.readU8(gapChannel)
        && reader.readText(name.bytes, SensorName::capacity) && reader.readU32(trailingWord) && reader.end();
}

bool SensorAC::operator==(const SensorAC& other) const
{
    return icp == other.icp && sensitivity == other.sensitivity && angle == other.angle && unit == other.unit
        && gapChannel == other.gapChannel && name == other.name && trailingWord == other.trailingWord;
}

} // namespace k6200
