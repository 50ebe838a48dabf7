#pragma once

#include <cstdint>

// 24-bit integer PCM samples as the WAV exports store them.
inline constexpr int32_t kWavSampleMax24 = 8388607;
inline constexpr uint32_t kWavSampleBytes24 = 3;

// value on a scale where fullScale maps to the largest sample; beyond it the sample is clipped to
// +-kWavSampleMax24 (never -8388608, so the scale stays symmetric), inside it truncated toward zero;
// a value that is not a number (0 / 0 from a full scale of 0) gives 0.
int32_t wavSample24(double value, double fullScale);

// The sample as three little-endian two's-complement bytes.
inline void putWavSample24(uint8_t* out, int32_t sample)
{
    const auto bits = static_cast<uint32_t>(sample);
    out[0] = static_cast<uint8_t>(bits);
    out[1] = static_cast<uint8_t>(bits >> 8);
    out[2] = static_cast<uint8_t>(bits >> 16);
}
