#include "core/buffer/old/DataBufferOldArray.h"

namespace k6200 {

void DataBufferOldArray::resize(uint32_t n)
{
    count_ = n;
    // The octave's overall values need an area even for no bands.
    if (n > capacity_ || (!area_ && bytesFor(n) > 0)) {
        area_ = std::make_unique<uint8_t[]>(bytesFor(n));
        capacity_ = n;
    }
}

void DataBufferOldArray::clear()
{
    area_.reset();
    capacity_ = 0;
    count_ = 0;
}

void DataBufferOldOrbit::setRecord(uint32_t i, uint8_t flag, double a, double b)
{
    setByteAt(9 * i, flag);
    setDoubleAt(9 * i + 1, a);
    setByteAt(secondHalf() + 9 * i, flag);
    setDoubleAt(secondHalf() + 9 * i + 1, b);
}

} // namespace k6200
