/*
 * Copies the Morav data bytes between the object and a caller's raw block, 70 bytes either way.
 */
#include "core/buffer/old/DataBufferOldFixed.h"

#include <algorithm>

namespace k6200 {

void DataBufferOldMorav::setBlock(const uint8_t* block)
{
    std::copy_n(block, byteSize, getData());
}

void DataBufferOldMorav::copyBlockTo(uint8_t* block) const
{
    std::copy_n(getData(), byteSize, block);
}

} // namespace k6200
