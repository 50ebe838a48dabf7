/*
 * Passes a file time to and from a stream as two 32-bit numbers; when the first half fails, the
 * second is skipped.
 */
#include "core/project/FileTimeField.h"

#include "core/stream/Block.h"

namespace k6200 {

bool writeFileTime(Stream& stream, const FILETIME& time)
{
    return stream.writeU32(time.dwLowDateTime) && stream.writeU32(time.dwHighDateTime);
}

bool readFileTime(BlockReader& reader, FILETIME& time)
{
    return reader.readU32(time.dwLowDateTime) && reader.readU32(time.dwHighDateTime);
}

} // namespace k6200
