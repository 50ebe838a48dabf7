/*
 * Writes the status fields to a stream in fixed order; the first failed write stops the rest and
 * makes the result false.
 */
#include "core/instrument/CardStatus.h"

#include "core/stream/Stream.h"

namespace k6200 {

bool CardStatus::write(Stream& stream) const
{
    bool ok = stream.writeU32(size) && stream.writeI64(timeStamp) && stream.writeI32(errorCode)
        && stream.write(icpErrors.data(), 4) && stream.writeU32(flagWord) && stream.write(acOverloads.data(), 4)
        && stream.write(dcOverloads.data(), 4) && stream.writeU8(nonRealTime);
    return ok;
}

} // namespace k6200
