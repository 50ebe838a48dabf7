#pragma once

#include <cstdint>
#include <string>

// The level range of the WAV export: a value above 0 with mode 0, the largest value (mode 1) or
// automatic.
struct WavRange {
    int32_t mode = 2;
    double value = 0.0;
};

// The value in three significant digits, "max" or "auto" (the recorder's texts).
std::wstring wavRangeText(const WavRange& range);
