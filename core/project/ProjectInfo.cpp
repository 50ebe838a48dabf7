/*
 * Stores the summary as one block, whose fields must be read in the order they were written; read
 * resets the record first, so a failed read leaves no earlier values behind.
 */
#include "core/project/ProjectInfo.h"

#include "core/project/FileTimeField.h"
#include "core/stream/Block.h"

namespace k6200 {

bool ProjectInfo::write(Stream& stream)
{
    savedTime = fileTimeNow();
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && stream.writeU8(measuredState) && stream.writeU32(firstNodeKind)
        && writeFileTime(stream, savedTime) && writer.end();
}

bool ProjectInfo::read(Stream& stream)
{
    *this = ProjectInfo();
    BlockReader reader;
    return reader.begin(stream) && reader.readU8(measuredState) && reader.readU32(firstNodeKind)
        && readFileTime(reader, savedTime) && reader.end();
}

} // namespace k6200
