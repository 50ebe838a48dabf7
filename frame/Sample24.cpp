#include "frame/Sample24.h"

#include <cmath>

namespace {

// Generated values beyond this many millivolts are clamped.
constexpr double GeneratedClamp = 12000.0;

} // namespace

void valueToRaw24(double value, double scale, uint8_t out[3])
{
    const double quotient = value / scale;
    int32_t raw;
    if (quotient >= Sample24Max) {
        raw = Sample24Max;
    } else if (quotient <= -Sample24Max) {
        raw = -Sample24Max;
    } else if (std::isnan(quotient)) {
        raw = 0; // NaN has no sample code; silence is the least harmful
    } else {
        raw = static_cast<int32_t>(quotient);
    }
    writeSample24(out, raw);
}

int32_t scaleSample(double value)
{
    if (value > GeneratedClamp) {
        return Sample24Max;
    }
    if (value < -GeneratedClamp) {
        return static_cast<int32_t>(-GeneratedClamp / MillivoltsPerCount);
    }
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int32_t>(value / MillivoltsPerCount);
}
