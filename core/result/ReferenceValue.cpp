/*
 * Reads one double as the whole data of a value reference.
 */
#include "core/result/ReferenceValue.h"

#include "core/stream/Stream.h"

namespace k6200 {

bool ReferenceValue::readData(Stream& stream)
{
    return stream.readDouble(value);
}

} // namespace k6200
