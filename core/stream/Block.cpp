/*
 * Writes and reads blocks that start with their own size, so that a reader can cope with a block
 * shorter or longer than it expects. On both sides begin works out where the block ends and end
 * compares that with the position reached. The writer must hit the announced end exactly. The
 * reader leaves fields behind the end at their present value and skips what it did not read, so
 * callers set defaults before reading.
 */
#include "core/stream/Block.h"

#include <algorithm>
#include <bit>
#include <cwchar>
#include <new>
#include <vector>

#include "platform/WideText.h"

namespace k6200 {

namespace {

// Stops at capacity, so a full buffer needs no terminator.
uint32_t boundedLength(const wchar_t* text, uint32_t capacity)
{
    uint32_t n = 0;
    while (n < capacity && text[n] != L'\0') {
        ++n;
    }
    return n;
}

} // namespace

// ---- BlockWriter

bool BlockWriter::begin(Stream& stream, uint32_t size)
{
    stream_ = &stream;
    int64_t p = stream.tell();
    if (p < 0) {
        stream.setError(InterfaceError::Write);
        return false;
    }
    // The size includes its own four bytes, as p was taken before they are written: a block at 100
    // with size 12 ends at 112 and has 8 bytes of fields.
    end_ = p + size;
    return stream.writeU32(size);
}

bool BlockWriter::end()
{
    int64_t p = stream_->tell();
    if (p < 0) {
        stream_->setError(InterfaceError::Write);
        return false;
    }
    if (p != end_) {
        stream_->setError(InterfaceError::StructSizeError);
        return false;
    }
    return true;
}

bool BlockWriter::writeText(Stream& stream, const char* text, uint32_t capacity)
{
    uint32_t n = 0;
    while (n < capacity && text[n] != '\0') {
        ++n;
    }
    // The count excludes the terminator, which is not stored.
    return stream.writeU32(n) && (n == 0 || stream.write(text, n));
}

bool BlockWriter::writeWideText(Stream& stream, const wchar_t* text, uint32_t capacity)
{
    return writeWideString(stream, std::wstring(text, boundedLength(text, capacity)));
}

bool BlockWriter::writeWideString(Stream& stream, const std::wstring& text)
{
    std::string bytes = platform::toUtf16le(text);
    // The prefix counts bytes, not characters: "ab" is stored as 4 and then four bytes.
    return stream.writeU32(static_cast<uint32_t>(bytes.size()))
        && (bytes.empty() || stream.write(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

uint32_t wideTextBlockSize(const wchar_t* text, uint32_t capacity)
{
    return wideStringBlockSize(std::wstring(text, boundedLength(text, capacity)));
}

uint32_t wideStringBlockSize(const std::wstring& text)
{
    // Must agree with what writeWideString puts out, or a size computed from it makes
    // BlockWriter::end fail. "ab" takes 4 + 2 * 2 = 8 bytes. The text is converted first because a
    // character beyond the 16-bit range takes two units.
    return 4 + 2 * static_cast<uint32_t>(platform::toUtf16(text).size());
}

bool blockRunsPastEnd(Stream& stream, int64_t start)
{
    uint32_t size = 0;
    const int64_t length = stream.length();
    // Moves the stream and does not put it back. False also covers a failed seek or read, so it
    // does not prove that the block is complete.
    return start >= 0 && length >= 0 && stream.seek(start) && stream.readU32(size) && start + size > length;
}

// ---- BlockReader

bool BlockReader::begin(Stream& stream)
{
    stream_ = &stream;
    int64_t p = stream.tell();
    if (p < 0) {
        stream.setError(InterfaceError::Read);
        return false;
    }
    if (!stream.readU32(size_)) {
        return false;
    }
    end_ = p + size_;
    return true;
}

bool BlockReader::end()
{
    int64_t q = stream_->tell();
    if (q < 0) {
        stream_->setError(InterfaceError::Read);
        return false;
    }
    // Done before the overrun check, so the stream is moved to the announced end even when too
    // much was read.
    bool sought = stream_->seek(end_);
    if (q > end_) {
        stream_->setError(InterfaceError::StructSizeError);
        return false;
    }
    return sought;
}

bool BlockReader::hasMore()
{
    int64_t q = stream_->tell();
    return q >= 0 && q < end_;
}

uint64_t BlockReader::bytesLeft()
{
    int64_t q = stream_->tell();
    // The announced end may lie behind the end of the file, so the nearer of the two counts.
    int64_t limit = std::min(end_, stream_->length());
    return q >= 0 && q < limit ? static_cast<uint64_t>(limit - q) : 0;
}

bool BlockReader::readField(void* destination, uint32_t count)
{
    int64_t q = stream_->tell();
    if (q < 0) {
        return false;
    }
    // An absent field is a success and leaves the destination alone. A field that starts before
    // the end is read whole: with end_ at 112, four bytes read from 110 lead to 114, and only
    // end() reports that.
    if (q >= end_) {
        return true;
    }
    return readPresent(destination, count);
}

bool BlockReader::readPresent(void* destination, uint32_t count)
{
    if (!stream_->read(destination, count)) {
        stream_->turnEndOfFileIntoDamage();
        return false;
    }
    return true;
}

bool BlockReader::readU8(uint8_t& value)
{
    return readField(&value, 1);
}

bool BlockReader::readBool(bool& value)
{
    uint8_t raw = value ? 1 : 0;
    if (!readField(&raw, 1)) {
        return false;
    }
    value = raw != 0;
    return true;
}

bool BlockReader::readU32(uint32_t& value)
{
    // The bytes start as the current value, so an absent field leaves it unchanged.
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    if (!readField(bytes, 4)) {
        return false;
    }
    value = 0;
    for (int i = 3; i >= 0; --i) {
        // Puts the value together from its lowest byte first in the file, whatever the byte order
        // of the machine.
        value = value << 8 | bytes[i];
    }
    return true;
}

bool BlockReader::readU64(uint64_t& value)
{
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    if (!readField(bytes, 8)) {
        return false;
    }
    value = 0;
    for (int i = 7; i >= 0; --i) {
        value = value << 8 | bytes[i];
    }
    return true;
}

bool BlockReader::readI32(int32_t& value)
{
    auto raw = static_cast<uint32_t>(value);
    if (!readU32(raw)) {
        return false;
    }
    value = static_cast<int32_t>(raw);
    return true;
}

bool BlockReader::readFloat(float& value)
{
    auto raw = std::bit_cast<uint32_t>(value);
    if (!readU32(raw)) {
        return false;
    }
    value = std::bit_cast<float>(raw);
    return true;
}

bool BlockReader::readDouble(double& value)
{
    auto raw = std::bit_cast<uint64_t>(value);
    if (!readU64(raw)) {
        return false;
    }
    value = std::bit_cast<double>(raw);
    return true;
}

bool BlockReader::readBytes(void* destination, uint32_t count)
{
    auto* bytes = static_cast<uint8_t*>(destination);
    // Goes byte by byte so that a block ending midway still delivers its part: with three of five
    // bytes present, the last two keep their value.
    for (uint32_t i = 0; i < count; ++i) {
        if (!readField(bytes + i, 1)) {
            return false;
        }
    }
    return true;
}

bool BlockReader::readText(char* text, uint32_t capacity)
{
    uint32_t count = 0;
    if (!readU32(count)) {
        return false;
    }
    uint32_t m = std::min(count, capacity);
    // The buffer needs room for capacity + 1 characters, as m can equal capacity. An absent count
    // stays 0 and gives an empty text.
    text[m] = '\0';
    if (m != 0 && !readPresent(text, m)) {
        return false;
    }
    // Bytes beyond the capacity are never written by our writers; step over them if they occur.
    return count == m || stream_->seekRelative(count - m);
}

bool BlockReader::readWideText(wchar_t* text, uint32_t capacity)
{
    uint32_t count = 0;
    if (!readU32(count)) {
        return false;
    }
    text[0] = L'\0';
    // Rounds down to whole UTF-16 units: a count of 7 with ample capacity reads 6 bytes, and the
    // odd one is stepped over at the end.
    uint32_t m = std::min(count / 2, capacity) * 2;
    std::string bytes(m, '\0');
    if (m != 0 && !readPresent(bytes.data(), m)) {
        return false;
    }
    std::wstring decoded = platform::fromUtf16le(bytes);
    std::wmemcpy(text, decoded.data(), decoded.size());
    text[decoded.size()] = L'\0';
    return count == m || stream_->seekRelative(count - m);
}

bool BlockReader::readWideString(std::wstring& text)
{
    uint32_t count = 0;
    if (!readU32(count)) {
        return false;
    }
    // An empty or absent string leaves text as it was, unlike readWideText, which empties its
    // buffer.
    if (count == 0) {
        return true;
    }
    // A count beyond the end of the block or the file, or half a UTF-16 unit, is a damaged block;
    // do not allocate for it.
    if (count % 2 != 0 || count > bytesLeft()) {
        stream_->setError(stream_->tell() < 0 ? InterfaceError::Read : InterfaceError::StructSizeError);
        return false;
    }
    std::string bytes;
    try {
        bytes.resize(count);
    } catch (const std::bad_alloc&) {
        stream_->setError(InterfaceError::Read);
        return false;
    }
    if (!readPresent(bytes.data(), count)) {
        return false;
    }
    // Assigned only after the read succeeded, so a failure leaves the old text.
    text = platform::fromUtf16le(bytes);
    return true;
}

bool BlockReader::skipBlock()
{
    uint32_t size = 0;
    if (!readU32(size)) {
        stream_->setError(InterfaceError::Read);
        return false;
    }
    // Zero is also what an absent size reads as, so there is nothing to skip.
    if (size == 0) {
        return true;
    }
    if (size < 4) {
        stream_->setError(InterfaceError::Read);
        return false;
    }
    // The size counts its own four bytes, which are already read: 12 means 8 more to skip.
    return stream_->seekRelative(size - 4);
}

} // namespace k6200
