/*
 * Derives the next pattern from the current one alone, without a counter, so whatever pattern is
 * set becomes the new starting point.
 */
#include "module/selftest/model/IcpPattern.h"

#include <algorithm>

namespace icpPattern {

Supplies next(const Supplies& supplies)
{
    const auto on = std::count(supplies.begin(), supplies.end(), true);
    if (on == 0) {
        return { true, false, false, false };
    }
    if (on > 1) {
        return supplies;
    }
    const auto channel = std::find(supplies.begin(), supplies.end(), true) - supplies.begin();
    if (channel == 3) {
        return { true, true, true, true };
    }
    Supplies advanced {};
    // Channel index 3 has returned above, so the index stays in range.
    advanced[channel + 1] = true;
    return advanced;
}

} // namespace icpPattern
