/*
 * Encodes a scaled value as three sample bytes, least significant first.
 */
#include "device/frame/Sample24.h"

#include <cmath>

void valueToRaw24(double value, double scale, uint8_t out[3])
{
    const double quotient = value / scale;
    int32_t raw;
    // The limits are tested before the cast, because converting an out-of-range double to an
    // integer is undefined. NaN fails both comparisons and reaches its own branch.
    if (quotient >= Sample24Max) {
        raw = Sample24Max;
    } else if (quotient <= -Sample24Max) {
        raw = -Sample24Max;
    } else if (std::isnan(quotient)) {
        raw = 0; // NaN has no sample code; silence is the least harmful
    } else {
        raw = static_cast<int32_t>(quotient);
    }
    const auto bits = static_cast<uint32_t>(raw);
    out[0] = static_cast<uint8_t>(bits);
    out[1] = static_cast<uint8_t>(bits >> 8);
    out[2] = static_cast<uint8_t>(bits >> 16);
}
