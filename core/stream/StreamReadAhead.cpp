#include "core/stream/StreamReadAhead.h"

#include <algorithm>
#include <cstring>

namespace k6200 {

StreamReadAhead::StreamReadAhead(Stream& source, uint32_t windowBytes)
    : source_(source)
    , window_(windowBytes)
    , position_(source.tell())
    , length_(source.length())
{
}

bool StreamReadAhead::write(const void*, uint32_t)
{
    setError(InterfaceError::Write);
    return false;
}

bool StreamReadAhead::read(void* data, uint32_t count)
{
    auto* bytes = static_cast<uint8_t*>(data);
    if (position_ < windowStart_ || position_ + count > windowStart_ + windowFill_) {
        if (count > window_.size()) {
            // A short read at the end still moves on by what it read, as reading the source would.
            const bool read = readSource(bytes, count);
            position_ = read ? position_ + count : std::max(position_, source_.tell());
            return read;
        }
        if (!refill()) {
            return false;
        }
        if (count > windowFill_) {
            // The end of the stream: what is there, then a short read.
            std::memcpy(bytes, window_.data(), windowFill_);
            position_ += windowFill_;
            setError(InterfaceError::Eof);
            return false;
        }
    }
    std::memcpy(bytes, window_.data() + (position_ - windowStart_), count);
    position_ += count;
    return true;
}

// The window from the position on, no further than the end, so the source never reads short.
bool StreamReadAhead::refill()
{
    windowStart_ = position_;
    windowFill_ = 0;
    const int64_t left = length_ - position_;
    if (left <= 0) {
        setError(InterfaceError::Eof);
        return false;
    }
    const auto fill = static_cast<uint32_t>(std::min<int64_t>(left, static_cast<int64_t>(window_.size())));
    if (!readSource(window_.data(), fill)) {
        return false;
    }
    windowFill_ = fill;
    return true;
}

bool StreamReadAhead::readSource(uint8_t* data, uint32_t count)
{
    if (source_.seek(position_) && source_.read(data, count)) {
        return true;
    }
    setError(source_.error() != InterfaceError::NoError ? source_.error() : InterfaceError::Read);
    return false;
}

bool StreamReadAhead::moveTo(int64_t position)
{
    if (position < 0) {
        setError(InterfaceError::Read);
        return false;
    }
    position_ = position;
    return true;
}

bool StreamReadAhead::seek(int64_t position)
{
    return moveTo(position);
}
bool StreamReadAhead::seekRelative(int64_t offset)
{
    return moveTo(offsetPosition(position_, offset));
}
bool StreamReadAhead::seekFromEnd(int64_t offset)
{
    return moveTo(offsetPosition(length_, offset));
}

} // namespace k6200
