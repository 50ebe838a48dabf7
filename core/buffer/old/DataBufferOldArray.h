/*
 * Maps record numbers to byte offsets in one owned block, with a class per record shape. The base
 * class does the sizing from two numbers, the bytes per record and the bytes in front of them; the
 * derived classes add typed access at fixed offsets within a record. resize has to come first,
 * since the accessors do not test the index or the area. The block can then be handed on as it
 * stands through getData and getByteSize.
 */
#pragma once

// Old layouts of n records in an owned area; n is the result's data length.

#include "core/buffer/old/DataBufferOld.h"

namespace k6200 {

// The area grows but does not shrink: a smaller n keeps the block and its bytes, while a larger
// one than the capacity gets a fresh block without the old records.
class DataBufferOldArray : public DataBufferOld {
public:
    using DataBufferOld::getData;
    void resize(uint32_t n) override;
    void clear() override;
    const uint8_t* getData() const override { return area_.get(); }
    // Counts the records in use, not the capacity: 10 time records give 90 bytes even in an area
    // made for 50.
    uint32_t getByteSize() const override { return area_ ? bytesFor(count_) : 0; }

protected:
    // leadingBytes: a fixed part in front of the records (the octave's overall values).
    DataBufferOldArray(uint32_t recordBytes, uint32_t leadingBytes = 0)
        : DataBufferOld(0, 0)
        , recordBytes_(recordBytes)
        , leadingBytes_(leadingBytes)
    {
    }

    // For the octave, with 24 leading bytes and 8 per record, band 2 starts at 24 + 8 x 2 = 40.
    uint32_t recordOffset(uint32_t i) const { return leadingBytes_ + recordBytes_ * i; }

private:
    // For n = 0 this is still the leading part, 24 bytes for the octave, which is why resize makes
    // an area even then.
    uint32_t bytesFor(uint32_t n) const { return leadingBytes_ + recordBytes_ * n; }

    uint32_t recordBytes_;
    uint32_t leadingBytes_;
    // Null until the first resize that needs bytes, and again after clear.
    std::unique_ptr<uint8_t[]> area_;
};

// DataTypes 2, 14: {u8 flag, f64 sample}.
class DataBufferOldTime : public DataBufferOldArray {
public:
    DataBufferOldTime()
        : DataBufferOldArray(9)
    {
    }

    uint8_t flag(uint32_t i) const { return byteAt(recordOffset(i)); }
    // The flag takes byte 0, so the sample starts at the odd offset 1.
    double sample(uint32_t i) const { return doubleAt(recordOffset(i) + 1); }
    void setRecord(uint32_t i, uint8_t flag, double sample)
    {
        setByteAt(recordOffset(i), flag);
        setDoubleAt(recordOffset(i) + 1, sample);
    }
};

// DataType 3: n {flag, A}, then n {flag, B}; both halves carry the sample's flag.
class DataBufferOldOrbit : public DataBufferOldArray {
public:
    DataBufferOldOrbit()
        : DataBufferOldArray(18)
    {
    }

    // Read from the first half; setRecord writes the same flag to both.
    uint8_t flag(uint32_t i) const { return byteAt(9 * i); }
    double a(uint32_t i) const { return doubleAt(9 * i + 1); }
    double b(uint32_t i) const { return doubleAt(secondHalf() + 9 * i + 1); }
    void setRecord(uint32_t i, uint8_t flag, double a, double b);

private:
    // Moves with the count, so the final n must be set before records are written. With 100
    // records the second half starts at 900 and b(2) is at 900 + 18 + 1 = 919.
    uint32_t secondHalf() const { return 9 * count_; }
};

// DataTypes 4, 13: amplitudes only.
class DataBufferOldSpec : public DataBufferOldArray {
public:
    DataBufferOldSpec()
        : DataBufferOldArray(8)
    {
    }

    double amplitude(uint32_t i) const { return doubleAt(recordOffset(i)); }
    void setAmplitude(uint32_t i, double value) { setDoubleAt(recordOffset(i), value); }
};

// DataType 7: {f64 minimum, f64 maximum, u8 flag}.
class DataBufferOldZelt : public DataBufferOldArray {
public:
    DataBufferOldZelt()
        : DataBufferOldArray(17)
    {
    }

    double minimum(uint32_t i) const { return doubleAt(recordOffset(i)); }
    double maximum(uint32_t i) const { return doubleAt(recordOffset(i) + 8); }
    // Behind the two doubles, at byte 16 of the 17.
    uint8_t flag(uint32_t i) const { return byteAt(recordOffset(i) + 16); }
    void setRecord(uint32_t i, double minimum, double maximum, uint8_t flag)
    {
        setDoubleAt(recordOffset(i), minimum);
        setDoubleAt(recordOffset(i) + 8, maximum);
        setByteAt(recordOffset(i) + 16, flag);
    }
};

// DataType 11: {real part, imaginary part, coherence}.
class DataBufferOldFresp : public DataBufferOldArray {
public:
    DataBufferOldFresp()
        : DataBufferOldArray(24)
    {
    }

    double real(uint32_t i) const { return doubleAt(recordOffset(i)); }
    double imaginary(uint32_t i) const { return doubleAt(recordOffset(i) + 8); }
    double coherence(uint32_t i) const { return doubleAt(recordOffset(i) + 16); }
    void setRecord(uint32_t i, double real, double imaginary, double coherence)
    {
        setDoubleAt(recordOffset(i), real);
        setDoubleAt(recordOffset(i) + 8, imaginary);
        setDoubleAt(recordOffset(i) + 16, coherence);
    }
};

// DataType 19: three overall values, then n band values.
class DataBufferOldOctave : public DataBufferOldArray {
public:
    static constexpr uint32_t overallCount = 3;

    DataBufferOldOctave()
        : DataBufferOldArray(8, 8 * overallCount)
    {
    }

    // k runs from 0 to 2; offset 8 x 3 = 24 is already band 0.
    double overall(uint32_t k) const { return doubleAt(8 * k); }
    void setOverall(uint32_t k, double value) { setDoubleAt(8 * k, value); }
    double band(uint32_t i) const { return doubleAt(recordOffset(i)); }
    void setBand(uint32_t i, double value) { setDoubleAt(recordOffset(i), value); }
};

// DataType 22.
class DataBufferOldCeps : public DataBufferOldArray {
public:
    DataBufferOldCeps()
        : DataBufferOldArray(8)
    {
    }

    // Same 8-byte records as the spectrum layout, but a type of its own, so a dynamic_cast tells
    // the two apart.
    double value(uint32_t i) const { return doubleAt(recordOffset(i)); }
    void setValue(uint32_t i, double value) { setDoubleAt(recordOffset(i), value); }
};

} // namespace k6200
