/*
 * Delays bytes by a fixed number of pushes, using a ring with one slot more than the delay; failed
 * allocation falls back to no delay.
 */
#include "signal/detect/ByteDelayLine.h"

#include <algorithm>
#include <new>
#include <stdexcept>

void ByteDelayLine::init(int n)
{
    try {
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
    writePosition_ = (writePosition_ + 1) % buffer_.size();
    // After advancing, the position holds the oldest byte: with n = 2 the first byte returns on
    // the third push, and with n = 0 at once.
    return buffer_[writePosition_];
}
