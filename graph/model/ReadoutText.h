#pragma once

// The values of a cursor read-out with their units.

#include <string>
#include <string_view>

// The value followed by its unit, a space apart ("21.4 mm/s"); the value alone without a unit.
inline std::wstring withUnit(std::wstring value, std::wstring_view unit)
{
    if (!unit.empty()) {
        value += L' ';
        value += unit;
    }
    return value;
}
