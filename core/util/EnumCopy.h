#pragma once

#include <cstdint>

// Takes an enumeration of an older layout whose valid values are 0 to 3; any other value is
// refused and leaves the output as it was.
inline bool copyEnum0to3(uint32_t value, int& out)
{
    if (value > 3) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}
