#pragma once

#include <cstdint>

// 24-bit two's-complement samples, least significant byte first, as the measuring unit sends them.

constexpr int32_t Sample24Max = 8388607;

inline int32_t readSample24(const uint8_t* bytes)
{
    const uint32_t raw = bytes[0] | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16);
    return int32_t(raw ^ 0x800000u) - 0x800000;
}

// value / scale truncated towards zero, clamped symmetrically to +-8388607 (so -8388608 never
// appears), written as three bytes.
void valueToRaw24(double value, double scale, uint8_t out[3]);
