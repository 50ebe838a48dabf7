#pragma once

#include <cstdint>

// 24-bit two's-complement samples, least significant byte first, as the measuring unit sends them.

constexpr int32_t Sample24Max = 8388607;

// Millivolts of one converter count: 6900 / 2^22.
constexpr double MillivoltsPerCount = 6900.0 / 4194304.0;

inline int32_t readSample24(const uint8_t* bytes)
{
    const uint32_t raw = bytes[0] | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16);
    return int32_t(raw ^ 0x800000u) - 0x800000;
}

// The low 24 bits of the code, least significant byte first.
inline void writeSample24(uint8_t* at, int32_t code)
{
    const auto raw = static_cast<uint32_t>(code);
    at[0] = static_cast<uint8_t>(raw);
    at[1] = static_cast<uint8_t>(raw >> 8);
    at[2] = static_cast<uint8_t>(raw >> 16);
}

// value / scale truncated towards zero, clamped symmetrically to +-8388607 (so -8388608 never
// appears), written as three bytes.
void valueToRaw24(double value, double scale, uint8_t out[3]);

// The code of a value in millivolts as the generated blocks carry it: value / MillivoltsPerCount
// truncated; above 12000 the largest code, below -12000 the code of -12000 itself.
int32_t scaleSample(double value);
