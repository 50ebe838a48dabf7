/*
 * Writes and reads the header block as one chain of settings, format, trigger and start trigger,
 * where the first part that fails ends the chain.
 */
#include "core/records/RecorderHeader.h"

#include "core/stream/Block.h"

namespace k6200 {

// The tacho is on in a new record, and read resets to this state first.
RecorderHeader::RecorderHeader()
{
    settings.tachoEnable = 1;
}

const RecorderHeader& RecorderHeader::defaultRecord()
{
    static const RecorderHeader record;
    return record;
}

bool RecorderHeader::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && settings.write(stream) && format.write(stream)
        && trigger.write(stream) && startTrigger.write(stream) && writer.end();
}

bool RecorderHeader::read(Stream& stream)
{
    *this = defaultRecord();
    BlockReader reader;
    return reader.begin(stream) && reader.readRecord(settings) && reader.readRecord(format)
        && reader.readRecord(trigger) && reader.readRecord(startTrigger) && reader.end();
}

} // namespace k6200
