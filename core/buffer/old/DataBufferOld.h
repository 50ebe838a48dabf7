#pragma once

// One result in the compact per-type layout of older result files. The same bytes form the DATA
// block of a measurement's online cell, which the monitoring server reads, so the data area is
// kept as little-endian bytes exactly as the layout lays them out: getData and getByteSize give
// the block as it stands.

#include <cstdint>
#include <memory>
#include <utility>

namespace k6200 {

class Stream;

class DataBufferOld {
public:
    virtual ~DataBufferOld() = default;
    DataBufferOld(const DataBufferOld&) = delete;
    DataBufferOld& operator=(const DataBufferOld&) = delete;

    // Array layouts: n records in use, a new (zeroed) area when n exceeds the capacity.
    // Fixed layouts keep their size.
    virtual void resize(uint32_t n) = 0;
    // Array layouts drop their area; fixed layouts keep their data.
    virtual void clear() = 0;
    // The first data byte; null while an array layout has no area.
    virtual const uint8_t* getData() const = 0;
    virtual uint32_t getByteSize() const = 0;

    uint8_t* getData() { return const_cast<uint8_t*>(std::as_const(*this).getData()); }
    uint32_t capacity() const { return capacity_; }
    uint32_t count() const { return count_; }

    // Reads getByteSize bytes into the data; a short read leaves its code in the stream.
    bool readFrom(Stream& stream);

protected:
    DataBufferOld(uint32_t capacity, uint32_t count)
        : capacity_(capacity)
        , count_(count)
    {
    }

    // Little-endian fields at byte offsets of the data area.
    double doubleAt(uint32_t offset) const;
    void setDoubleAt(uint32_t offset, double value);
    uint8_t byteAt(uint32_t offset) const { return getData()[offset]; }
    void setByteAt(uint32_t offset, uint8_t value) { getData()[offset] = value; }

    uint32_t capacity_;
    uint32_t count_;
};

// The older layout of a DataType's results; null for a type without one (hasOldLayout).
std::unique_ptr<DataBufferOld> createOldDataBuffer(uint32_t dataType);

} // namespace k6200
