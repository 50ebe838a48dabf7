#pragma once

#include <cstdint>

namespace k6200 {

// True when any bit of the mask is set in the value.
constexpr bool hasFlagBits(int32_t value, int32_t mask)
{
    return (value & mask) != 0;
}

} // namespace k6200
