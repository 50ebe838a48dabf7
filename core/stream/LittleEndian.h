#pragma once

// Numbers stored least significant byte first, read from and written to a byte buffer at a known
// offset.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace k6200 {

inline uint32_t loadU32LE(const uint8_t* bytes)
{
    return bytes[0] | (uint32_t { bytes[1] } << 8) | (uint32_t { bytes[2] } << 16) | (uint32_t { bytes[3] } << 24);
}

inline uint64_t loadU64LE(const uint8_t* bytes)
{
    return loadU32LE(bytes) | (uint64_t { loadU32LE(bytes + 4) } << 32);
}

inline float loadFloatLE(const uint8_t* bytes)
{
    return std::bit_cast<float>(loadU32LE(bytes));
}

inline double loadDoubleLE(const uint8_t* bytes)
{
    return std::bit_cast<double>(loadU64LE(bytes));
}

inline void storeU32LE(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// Appends the four bytes to the end of a byte buffer.
inline void appendU32LE(std::vector<uint8_t>& out, uint32_t value)
{
    const size_t at = out.size();
    out.resize(at + 4);
    storeU32LE(out.data() + at, value);
}

inline void storeU64LE(uint8_t* bytes, uint64_t value)
{
    storeU32LE(bytes, static_cast<uint32_t>(value));
    storeU32LE(bytes + 4, static_cast<uint32_t>(value >> 32));
}

inline void storeFloatLE(uint8_t* bytes, float value)
{
    storeU32LE(bytes, std::bit_cast<uint32_t>(value));
}

inline void storeDoubleLE(uint8_t* bytes, double value)
{
    storeU64LE(bytes, std::bit_cast<uint64_t>(value));
}

} // namespace k6200
