#pragma once

#include <limits>

// A value that is not available is stored as the largest finite double (the largest finite float
// in single-precision fields), so it survives files, copies and conversions unchanged.
inline constexpr double kNoValue = std::numeric_limits<double>::max();
inline constexpr float kNoValueFloat = std::numeric_limits<float>::max();

// Anything at or above the largest double (so also +inf) counts, as does a widened float marker.
constexpr bool isNoValue(double value)
{
    return value >= kNoValue || value == static_cast<double>(kNoValueFloat);
}

inline void setNoValue(double& value)
{
    value = kNoValue;
}
