#pragma once

#include <cstdint>

#include "core/stream/InterfaceError.h"

namespace k6200 {

// A byte stream with 64-bit positions and a sticky error code: the first failure sets the code
// and nothing clears it, so one stream object serves one file job and its code is the job's result.
class Stream {
public:
    virtual ~Stream() = default;

    virtual bool write(const void* data, uint32_t count) = 0;
    virtual bool read(void* data, uint32_t count) = 0;
    virtual int64_t length() = 0;
    virtual bool seek(int64_t position) = 0;
    virtual bool seekRelative(int64_t offset) = 0;
    virtual bool seekFromEnd(int64_t offset) = 0;
    virtual bool rewind() = 0;
    virtual int64_t tell() = 0;
    virtual bool setLength(int64_t length) = 0;
    // Writes the bytes whole or not at all: when the write fails, what of it reached the stream is
    // cut off again and the position is back where the bytes began.
    virtual bool writeWhole(const void* data, uint32_t count);

    int32_t error() const { return error_; }
    // Sets the code unless an earlier failure already did.
    void setError(int32_t code)
    {
        if (error_ == InterfaceError::NoError) {
            error_ = code;
        }
    }

    // The block layer reports a short read inside a block as a damaged block rather than an end of file.
    void turnEndOfFileIntoDamage()
    {
        if (error_ == InterfaceError::Eof) {
            error_ = InterfaceError::StructSizeError;
        }
    }

    // Little-endian helpers for the fixed-width fields every record is made of.
    bool writeU8(uint8_t value) { return write(&value, 1); }
    bool writeU16(uint16_t value);
    bool writeU32(uint32_t value);
    bool writeI32(int32_t value) { return writeU32(static_cast<uint32_t>(value)); }
    bool writeU64(uint64_t value);
    bool writeI64(int64_t value) { return writeU64(static_cast<uint64_t>(value)); }
    bool writeFloat(float value);
    bool writeDouble(double value);

    bool readU8(uint8_t& value) { return read(&value, 1); }
    bool readU16(uint16_t& value);
    bool readU32(uint32_t& value);
    bool readI32(int32_t& value);
    bool readU64(uint64_t& value);
    bool readFloat(float& value);
    bool readDouble(double& value);

protected:
    Stream() = default;

private:
    int32_t error_ = InterfaceError::NoError;
};

// base + offset as a position; -1, which every seek refuses, when base is already negative or the
// sum does not fit.
int64_t offsetPosition(int64_t base, int64_t offset);

// A stream over a fixed buffer that the caller owns; it never allocates or frees it.
class StreamMem : public Stream {
public:
    StreamMem() = default;
    StreamMem(const StreamMem&) = delete;
    StreamMem& operator=(const StreamMem&) = delete;

    bool attach(void* buffer, uint32_t size);

    bool write(const void* data, uint32_t count) override;
    bool read(void* data, uint32_t count) override;
    int64_t length() override { return size_; }
    bool seek(int64_t position) override { return moveTo(position); }
    bool seekRelative(int64_t offset) override { return moveTo(static_cast<int64_t>(position_) + offset); }
    bool seekFromEnd(int64_t offset) override { return moveTo(static_cast<int64_t>(size_) + offset); }
    bool rewind() override
    {
        position_ = 0;
        return true;
    }
    int64_t tell() override { return position_; }
    bool setLength(int64_t) override { return true; }

private:
    bool moveTo(int64_t target);
    // Reports in n how many of count bytes fit between the position and the end;
    // false, with code 2, when not all of them do (or the position is at the end).
    bool fits(uint32_t count, uint32_t& n);

    uint8_t* buffer_ = nullptr;
    uint32_t size_ = 0;
    uint32_t position_ = 0;
};

} // namespace k6200
