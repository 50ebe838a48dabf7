/*
 * Stores the end record as a block of 5 bytes, a 4-byte size followed by the flag, and reads it
 * back starting from the defaults.
 */
#include "core/records/RecordTail.h"

#include "core/stream/Block.h"

namespace k6200 {

const RecordTail& RecordTail::defaultRecord()
{
    static const RecordTail record;
    return record;
}

bool RecordTail::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockBytes) && stream.writeU8(flag) && writer.end();
}

bool RecordTail::read(Stream& stream)
{
    *this = defaultRecord();
    BlockReader reader;
    return reader.begin(stream) && reader.readU8(flag) && reader.end();
}

} // namespace k6200
