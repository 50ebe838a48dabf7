#pragma once

#include "core/util/NoValue.h"

#include <cmath>
#include <string_view>

// What a value text shows when it is given no value, or a code that its table does not list.
inline constexpr std::wstring_view AbsentValueText = L"???";

// What a number text shows for a value that is not available.
inline constexpr std::wstring_view NoValueText = L"-";

// The no-value markers, and values that are no numbers at all (NaN, infinity).
inline bool isUnavailableNumber(double value)
{
    return !std::isfinite(value) || isNoValue(value);
}
