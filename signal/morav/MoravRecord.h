#pragma once

#include <array>
#include <cstdint>

// The fault-source expert's result: 79 bytes, little-endian, as its result files hold it.
struct MoravRecord {
    static constexpr uint32_t bytes = 79;
    using Bytes = std::array<uint8_t, bytes>;

    double value2 = 0.0; // acceleration overall (g)
    double value1 = 0.0; // velocity overall (mm/s)
    uint8_t barValue1 = 0;
    uint8_t barValue2 = 0;
    uint8_t barUnbalance = 0;
    uint8_t barLooseness = 0;
    uint8_t barMisalignment = 0;
    uint8_t barOther = 0;
    double limit1 = 0.0; // velocity limit at the speed
    double limit2 = 0.0; // acceleration limit at the speed
    double unbalance = 0.0;
    double misalignment = 0.0;
    double looseness = 0.0;
    double other = 0.0;
    double reserved; // the largest double, never changed by a measurement
    uint8_t reservedByte = 0;

    MoravRecord();

    void write(Bytes& out) const;
    static MoravRecord read(const Bytes& in);
    // The bars of the values against three times their limits (the faults against the velocity's).
    void computeBars();
};
