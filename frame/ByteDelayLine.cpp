/*
 * Delays bytes by n in a ring of n + 1, where each push writes one byte and returns the oldest,
 * which the next push overwrites.
 */
#include "frame/ByteDelayLine.h"

#include <algorithm>
#include <new>
#include <stdexcept>

void ByteDelayLine::init(int n)
{
    try {
        // A negative n counts as 0; the extra byte keeps the ring non-empty, as push needs.
        buffer_.assign(static_cast<size_t>(std::max(n, 0)) + 1, 0);
    } catch (const std::bad_alloc&) {
        buffer_.assign(1, 0);
    } catch (const std::length_error&) {
        buffer_.assign(1, 0);
    }
    writePosition_ = 0;
}

void ByteDelayLine::clear()
{
    std::fill(buffer_.begin(), buffer_.end(), 0);
    writePosition_ = 0;
}

uint8_t ByteDelayLine::push(uint8_t byte)
{
    buffer_[writePosition_] = byte;
    if (++writePosition_ == buffer_.size()) {
        writePosition_ = 0;
    }
    // With n = 2, the third push wraps to position 0 and returns the first byte.
    return buffer_[writePosition_];
}

void ByteDelayLine::delayInPlace(uint8_t* bytes, size_t count)
{
    if (buffer_.size() == 1) {
        return; // no delay: every byte comes back as it went in
    }
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = push(bytes[i]);
    }
}
