/*
 * Loads a relay definition from one block, resetting it first so that no field keeps a value from
 * an earlier read.
 */
#include "core/project/RelayAlarmRecord.h"

#include "core/stream/Block.h"

namespace k6200 {

bool RelayAlarmRecord::read(Stream& stream)
{
    *this = RelayAlarmRecord();
    BlockReader reader;
    return reader.begin(stream) && reader.readU32(word1) && reader.readU32(word2) && reader.readU32(word3)
        && reader.readU8(flag) && reader.readU32(word4) && reader.readU32(word5) && reader.readWideString(name)
        && reader.end();
}

} // namespace k6200
