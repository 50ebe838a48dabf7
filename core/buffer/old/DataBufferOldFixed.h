/*
 * Gives each fixed-size old result a class of its own over one template, which holds the bytes and
 * hands them to the base through getData and getByteSize. The record classes place doubles or
 * single bytes at fixed offsets with the base's accessors. Count and capacity are set in the
 * constructor, so a record can be used without a resize.
 */
#pragma once

// Old layouts of a fixed size: the data bytes live inside the object.

#include <array>

#include "core/buffer/old/DataBufferOld.h"

namespace k6200 {

// Bytes is the size of the whole area, not of one record: the eleven-order layouts pass 11 * 16 =
// 176 and 11 * 32 = 352.
template <uint32_t Bytes, uint32_t Records = 1> class DataBufferOldFixed : public DataBufferOld {
public:
    static constexpr uint32_t byteSize = Bytes;

    DataBufferOldFixed()
        : DataBufferOld(Records, Records)
    {
    }

    using DataBufferOld::getData;
    // Does nothing, so code that sizes a layout through the base class leaves the count and the
    // bytes as they are.
    void resize(uint32_t) override { }
    void clear() override { }
    // The using declaration above keeps the base's writable getData visible, which this override
    // would otherwise hide; setBlock writes through it.
    const uint8_t* getData() const override { return bytes_.data(); }
    uint32_t getByteSize() const override { return Bytes; }

private:
    // Zeroed at construction, so a value that was never set reads as 0.
    std::array<uint8_t, Bytes> bytes_ {};
};

// DataTypes 1, 6, 12, 15, 17, 20, 21.
class DataBufferOldStatic : public DataBufferOldFixed<8> {
public:
    double value() const { return doubleAt(0); }
    void setValue(double value) { setDoubleAt(0, value); }
};

// DataType 9: orders 1 to 11, {amplitude, phase} each.
class DataBufferOldOrda : public DataBufferOldFixed<176, 11> {
public:
    static constexpr uint32_t orderCount = 11;

    // i is zero-based and must stay below orderCount: order 11 is i = 10, with its amplitude at
    // byte 160 and its phase at 168.
    double amplitude(uint32_t i) const { return doubleAt(16 * i); }
    double phase(uint32_t i) const { return doubleAt(16 * i + 8); }
    void setOrder(uint32_t i, double amplitude, double phase)
    {
        setDoubleAt(16 * i, amplitude);
        setDoubleAt(16 * i + 8, phase);
    }
};

// DataType 10.
class DataBufferOldAps : public DataBufferOldFixed<16> {
public:
    double amplitude() const { return doubleAt(0); }
    double phase() const { return doubleAt(8); }
    void set(double amplitude, double phase)
    {
        setDoubleAt(0, amplitude);
        setDoubleAt(8, phase);
    }
};

// DataType 16: the two gap values.
class DataBufferOldGaps : public DataBufferOldFixed<16> {
public:
    double a() const { return doubleAt(0); }
    double b() const { return doubleAt(8); }
    void set(double a, double b)
    {
        setDoubleAt(0, a);
        setDoubleAt(8, b);
    }
};

// DataType 18.
class DataBufferOldBinary : public DataBufferOldFixed<1> {
public:
    uint8_t value() const { return byteAt(0); }
    void setValue(uint8_t value) { setByteAt(0, value); }
};

// DataType 23: the leading part of the fault-source result block.
class DataBufferOldMorav : public DataBufferOldFixed<70> {
public:
    // block must offer at least 70 readable bytes; what follows them is not looked at.
    void setBlock(const uint8_t* block);
    void copyBlockTo(uint8_t* block) const;
};

// DataType 24.
class DataBufferOldPhaseShift : public DataBufferOldFixed<24> {
public:
    double ratio() const { return doubleAt(0); }
    double phaseShift() const { return doubleAt(8); }
    double coherence() const { return doubleAt(16); }
    void set(double ratio, double phaseShift, double coherence)
    {
        setDoubleAt(0, ratio);
        setDoubleAt(8, phaseShift);
        setDoubleAt(16, coherence);
    }
};

// DataType 27.
class DataBufferOldStatic2 : public DataBufferOldFixed<16> {
public:
    double level() const { return doubleAt(0); }
    double crestFactor() const { return doubleAt(8); }
    void set(double level, double crestFactor)
    {
        setDoubleAt(0, level);
        setDoubleAt(8, crestFactor);
    }
};

// DataType 28: orders 1 to 11, {amplitude 1, phase 1, amplitude 2, phase 2} each.
class DataBufferOldFOrbit : public DataBufferOldFixed<352, 11> {
public:
    static constexpr uint32_t orderCount = 11;

    // Records take 32 bytes, so order 11 (i = 10) runs from byte 320 to the end of the area at
    // 352.
    double amplitude1(uint32_t i) const { return doubleAt(32 * i); }
    double phase1(uint32_t i) const { return doubleAt(32 * i + 8); }
    double amplitude2(uint32_t i) const { return doubleAt(32 * i + 16); }
    double phase2(uint32_t i) const { return doubleAt(32 * i + 24); }
    void setOrder(uint32_t i, double amplitude1, double phase1, double amplitude2, double phase2)
    {
        setDoubleAt(32 * i, amplitude1);
        setDoubleAt(32 * i + 8, phase1);
        setDoubleAt(32 * i + 16, amplitude2);
        setDoubleAt(32 * i + 24, phase2);
    }
};

} // namespace k6200
