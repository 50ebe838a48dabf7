/*
 * Chooses a spectrum range from the running speed and decides whether the expert measurement may
 * follow.
 */
#include "module/faultexpert/model/MoravDecisions.h"

#include "core/util/AbsentValueText.h"

namespace moravDecisions {

namespace {

bool isSpeed(double speedHz) { return !isUnavailableNumber(speedHz) && speedHz > 0.0; }

} // namespace

std::optional<double> spectrumRange(double speedHz)
{
    if (!isSpeed(speedHz)) {
        return std::nullopt;
    }
    constexpr double floor = 25.0;
    double range = 800.0;
    // At 10 Hz, 50 is below 400, 200 and 100 but not below 50, so the range ends at 100.
    while (5.0 * speedHz < range / 2.0 && range / 2.0 >= floor) {
        range /= 2.0;
    }
    return range;
}

bool expertMayStart(bool tachoSpeed, double speedHz) { return tachoSpeed || isSpeed(speedHz); }

} // namespace moravDecisions
