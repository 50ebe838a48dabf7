#pragma once

// The machine group and foundation of a measuring channel, which select the evaluation zone
// limits of vibration velocity for the four machine groups of ISO 10816-3.

#include <cstdint>

namespace k6200 {

class Stream;

struct IsoMachineClass {
    static constexpr uint32_t blockBytes = 6;

    uint8_t group = 0; // 0 undefined, 1 to 4 the machine groups
    uint8_t foundation = 0; // 0 rigid, 1 flexible

    uint32_t blockSize() const { return blockBytes; }
    bool write(Stream& stream) const;
    bool read(Stream& stream);
    bool equals(const IsoMachineClass& other) const { return group == other.group && foundation == other.foundation; }

    bool hasGroup() const { return group >= 1 && group <= 4; }
    // The one-byte form that result headers carry: group in the low six bits, foundation in bit 6.
    uint8_t pack() const;
    void unpack(uint8_t packed);

    // Zone boundaries in mm/s RMS.
    double zoneLimitAB() const;
    double zoneLimitBC() const;
    double zoneLimitCD() const;
};

} // namespace k6200
