#pragma once

// Size-prefixed blocks: every persistent record is a u32 size (counting itself) followed by
// its fields. Readers take only the fields inside the block and keep defaults for the rest,
// and skip trailing fields they do not know, so older and newer files read each other.

#include <cstdint>
#include <string>

#include "core/stream/Stream.h"

namespace k6200 {

struct Unit;

class BlockWriter {
public:
    bool begin(Stream& stream, uint32_t size);
    bool end();

    static bool writeEmptyBlock(Stream& stream) { return stream.writeU32(4); }
    // Text up to its first zero, at most capacity bytes / characters: a u32 byte count, then the text.
    static bool writeText(Stream& stream, const char* text, uint32_t capacity);
    static bool writeWideText(Stream& stream, const wchar_t* text, uint32_t capacity);
    // A wide string of any length: a u32 byte count, then its UTF-16 code units.
    static bool writeWideString(Stream& stream, const std::wstring& text);

private:
    Stream* stream_ = nullptr;
    int64_t end_ = 0;
};

// Block bytes that writeWideText / writeWideString will write.
uint32_t wideTextBlockSize(const wchar_t* text, uint32_t capacity);
uint32_t wideStringBlockSize(const std::wstring& text);

class BlockReader {
public:
    bool begin(Stream& stream);
    bool end();

    uint32_t size() const { return size_; }
    // True while the stream position lies inside the block: the next field is present.
    bool hasMore();
    // The bytes from the position to the block's end or the stream's end, whichever comes first:
    // what a count read from the block can at most describe. 0 past either end.
    uint64_t bytesLeft();

    bool readU8(uint8_t& value);
    bool readU32(uint32_t& value);
    bool readU64(uint64_t& value);
    bool readI32(int32_t& value);
    bool readFloat(float& value);
    bool readDouble(double& value);
    bool readBool(bool& value);
    bool readBytes(void* destination, uint32_t count);
    // Enumerations stored as 4 bytes.
    template <typename E> bool readEnum(E& value)
    {
        int32_t raw = static_cast<int32_t>(value);
        if (!readI32(raw)) {
            return false;
        }
        value = static_cast<E>(raw);
        return true;
    }
    // A nested record: calls record.read(stream) when the field is present.
    template <typename Record> bool readRecord(Record& record)
    {
        int64_t q = stream_->tell();
        if (q < 0) {
            return false;
        }
        if (q >= end_) {
            return true;
        }
        return record.read(*stream_);
    }
    // The nested unit record of sensor blocks (defined beside Unit).
    bool readUnitField(Unit& unit);
    // Fixed-capacity texts: an absent field leaves an empty text. The destination holds capacity + 1.
    bool readText(char* text, uint32_t capacity);
    bool readWideText(wchar_t* text, uint32_t capacity);
    // A wide string: an absent field or a byte count of 0 keeps the string as it was.
    bool readWideString(std::wstring& text);
    bool skipBlock();

private:
    // Reads count bytes when the field lies inside the block, else leaves the destination as it is.
    bool readField(void* destination, uint32_t count);
    // Reads count bytes unconditionally: the rest of a field whose start was inside the block.
    bool readPresent(void* destination, uint32_t count);

    Stream* stream_ = nullptr;
    int64_t end_ = 0;
    uint32_t size_ = 0;
};

// True when the block that starts at start states a size that reaches past the end of the stream:
// a last block cut short, which a reader takes as the end of the file rather than as damage.
bool blockRunsPastEnd(Stream& stream, int64_t start);

} // namespace k6200
