#pragma once

#include <limits>

namespace k6200 {

// A value that is not available is stored as the largest double (the largest float in
// single-precision fields). Kept here until the shared value helpers take it over.
inline constexpr double unitNoValue = std::numeric_limits<double>::max();
inline constexpr float unitNoValueFloat = std::numeric_limits<float>::max();

// Anything at or above the largest double (also +inf) or equal to the largest float is no value.
inline bool isUnitNoValue(double value)
{
    return value >= unitNoValue || value == static_cast<double>(unitNoValueFloat);
}

} // namespace k6200
