/*
 * Stores, restores and compares the record of a DC sensor, with one shared constant record as the
 * starting point for reading. The block varies in length with the name, so its size is worked out
 * before the first field goes out.
 */
#include "core/measure/SensorDC.h"

#include "core/stream/Block.h"

namespace k6200 {

const SensorDC& SensorDC::defaultRecord()
{
    static const SensorDC record;
    return record;
}

uint32_t SensorDC::blockSize() const
{
    // Four 4-byte fields make 16; the block's size word and the name's count add 4 each, giving
    // 24.
    return 24 + unit.blockSize() + name.length();
}

bool SensorDC::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && stream.writeFloat(sensitivity) && stream.writeFloat(offset)
        && stream.writeFloat(angle) && unit.write(stream)
        && BlockWriter::writeText(stream, name.bytes, SensorName::capacity) && stream.writeU32(trailingWord)
        && writer.end();
}

bool SensorDC::read(Stream& stream)
{
    *this = defaultRecord();
    BlockReader reader;
    return reader.begin(stream) && reader.readFloat(sensitivity) && reader.readFloat(offset) && reader.readFloat(angle)
        && reader.readUnitField(unit) && reader.readText(name.bytes, SensorName::capacity) && reader.readU32(trailingWord)
        && reader.end();
}

bool SensorDC::operator==(const SensorDC& other) const
{
    return sensitivity == other.sensitivity && offset == other.offset && angle == other.angle && unit == other.unit
        && name == other.name && trailingWord == other.trailingWord;
}

} // namespace k6200
