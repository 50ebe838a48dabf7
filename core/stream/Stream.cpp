/*
 * Turns fixed-width numbers into little-endian bytes and back through a stream's virtual write and
 * read, and implements the stream over a memory buffer. Floating values and signed reads pass
 * through an unsigned integer of the same width, so byte order is handled in one place. For the
 * memory stream attach comes first; reads and writes then share one position, which fits keeps
 * inside the buffer and moveTo sets.
 */
#include "core/stream/Stream.h"

#include <bit>
#include <cstring>

namespace k6200 {

namespace {

template <typename T> void storeLittleEndian(T value, uint8_t* bytes)
{
    // Shifts make the result independent of the host's byte order: the u16 0x1234 becomes 0x34,
    // 0x12.
    for (size_t i = 0; i < sizeof(T); ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

template <typename T> T loadLittleEndian(const uint8_t* bytes)
{
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
        // Widened before the shift, since a bare byte promotes to int, too narrow for the upper
        // half of a u64.
        value |= static_cast<T>(bytes[i]) << (8 * i);
    }
    return value;
}

template <typename T> bool writeLittleEndian(Stream& stream, T value)
{
    uint8_t bytes[sizeof(T)];
    storeLittleEndian(value, bytes);
    return stream.write(bytes, sizeof(T));
}

template <typename T> bool readLittleEndian(Stream& stream, T& value)
{
    uint8_t bytes[sizeof(T)];
    // A short read leaves value untouched, so a caller's default survives.
    if (!stream.read(bytes, sizeof(T))) {
        return false;
    }
    value = loadLittleEndian<T>(bytes);
    return true;
}

} // namespace

int64_t offsetPosition(int64_t base, int64_t offset)
{
    int64_t target = 0;
    // The base is tested first: a failed tell() of -1 plus an offset of 5 would otherwise pass as
    // position 4.
    return base < 0 || __builtin_add_overflow(base, offset, &target) ? -1 : target;
}

bool Stream::writeWhole(const void* data, uint32_t count)
{
    const int64_t start = tell();
    if (write(data, count)) {
        return true;
    }
    // Without a known start there is nothing to return to, so the stream stays as the failed write
    // left it.
    if (start >= 0) {
        seek(start);
        setLength(start);
    }
    return false;
}

bool Stream::writeU16(uint16_t value) { return writeLittleEndian(*this, value); }
bool Stream::writeU32(uint32_t value) { return writeLittleEndian(*this, value); }
bool Stream::writeU64(uint64_t value) { return writeLittleEndian(*this, value); }
bool Stream::writeFloat(float value) { return writeU32(std::bit_cast<uint32_t>(value)); }
bool Stream::writeDouble(double value) { return writeU64(std::bit_cast<uint64_t>(value)); }

bool Stream::readU16(uint16_t& value)
{
    return readLittleEndian(*this, value);
}
bool Stream::readU32(uint32_t& value)
{
    return readLittleEndian(*this, value);
}
bool Stream::readU64(uint64_t& value)
{
    return readLittleEndian(*this, value);
}

bool Stream::readI32(int32_t& value)
{
    uint32_t raw = 0;
    if (!readU32(raw)) {
        return false;
    }
    value = static_cast<int32_t>(raw);
    return true;
}

bool Stream::readFloat(float& value)
{
    uint32_t raw = 0;
    if (!readU32(raw)) {
        return false;
    }
    value = std::bit_cast<float>(raw);
    return true;
}

bool Stream::readDouble(double& value)
{
    uint64_t raw = 0;
    if (!readU64(raw)) {
        return false;
    }
    value = std::bit_cast<double>(raw);
    return true;
}

// ---- StreamMem

bool StreamMem::attach(void* buffer, uint32_t size)
{
    // Cleared before the check, so a refused attach also drops the earlier buffer.
    buffer_ = nullptr;
    size_ = 0;
    position_ = 0;
    if (buffer == nullptr || size == 0) {
        setError(InterfaceError::FileDescriptor);
        return false;
    }
    buffer_ = static_cast<uint8_t*>(buffer);
    size_ = size;
    return true;
}

bool StreamMem::fits(uint32_t count, uint32_t& n)
{
    // Cannot wrap, as position_ never exceeds size_. With size 10 and position 7, a count of 5
    // gives n = 3 and false.
    uint32_t room = size_ - position_;
    bool complete = room != 0 && count <= room;
    n = complete ? count : room;
    if (!complete) {
        setError(InterfaceError::Eof);
    }
    return complete;
}

bool StreamMem::write(const void* data, uint32_t count)
{
    if (buffer_ == nullptr) {
        setError(InterfaceError::Write);
        return false;
    }
    uint32_t n = 0;
    bool complete = fits(count, n);
    if (n != 0) {
        std::memcpy(buffer_ + position_, data, n);
    }
    // A partial transfer still advances, here to the buffer's end.
    position_ += n;
    return complete;
}

bool StreamMem::read(void* data, uint32_t count)
{
    if (buffer_ == nullptr) {
        setError(InterfaceError::Write);
        return false;
    }
    uint32_t n = 0;
    bool complete = fits(count, n);
    if (n != 0) {
        std::memcpy(data, buffer_ + position_, n);
    }
    position_ += n;
    return complete;
}

bool StreamMem::moveTo(int64_t target)
{
    // The end itself is a valid target; a refused one parks the position there, so a following
    // read fails too.
    if (target < 0 || target > static_cast<int64_t>(size_)) {
        position_ = size_;
        setError(InterfaceError::Eof);
        return false;
    }
    position_ = static_cast<uint32_t>(target);
    return true;
}

} // namespace k6200
