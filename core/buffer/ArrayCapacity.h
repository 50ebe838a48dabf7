#pragma once

// Helpers of the array kinds: arrays grow only when a result needs more values than they hold,
// so a run of equal results allocates once.

#include <algorithm>
#include <cstdint>

namespace k6200 {

// Reallocates every array to n values (contents not kept) when n exceeds the capacity; true
// when it did, so the caller refreshes the pointers it hands out.
template <typename... Arrays> bool growArrays(uint32_t& capacity, uint32_t n, Arrays&... arrays)
{
    if (n <= capacity) {
        return false;
    }
    (arrays.assign(n, {}), ...);
    capacity = n;
    return true;
}

// Minimum and maximum of n values; both 0 for none.
inline void arrayExtremes(const double* values, uint32_t n, double& minimum, double& maximum)
{
    if (n == 0) {
        minimum = 0.0;
        maximum = 0.0;
        return;
    }
    const auto [low, high] = std::minmax_element(values, values + n);
    minimum = *low;
    maximum = *high;
}

} // namespace k6200
