#pragma once

// Numbers stored least significant byte first, read from a byte buffer at a known offset.

#include <bit>
#include <cstdint>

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

} // namespace k6200
