/*
 * Running extremes, rounding and angle wrapping for doubles that may hold the no-value marker.
 */
#include "core/util/NoValueMath.h"

#include <cmath>

#include "core/util/NoValue.h"

void maxIgnoringNoValue(double& maximum, double value)
{
    // NaN fails the comparison, so it is skipped as well.
    if (value > maximum && !isNoValue(value)) {
        maximum = value;
    }
}

void minIgnoringNoValue(double& minimum, double value)
{
    if (value < minimum && !isNoValue(value)) {
        minimum = value;
    }
}

int roundToInt(double value)
{
    // The cast truncates toward zero, so the half is added in the direction of the sign first.
    return static_cast<int>(value < 0.0 ? value - 0.5 : value + 0.5);
}

double normalizeAngle360(double degrees)
{
    if (degrees >= kNoValue) {
        return kNoValue;
    }
    if (degrees >= 0.0 && degrees < 360.0) {
        return degrees;
    }
    // fmod keeps the sign of its first argument: -370 gives -10, then 350.
    double r = std::fmod(degrees, 360.0);
    return r < 0.0 ? r + 360.0 : r;
}

double normalizeAngle180(double degrees)
{
    if (isNoValue(degrees) || (degrees > -180.0 && degrees <= 180.0)) {
        return degrees;
    }
    // 190 gives -170, and -180 gives 180.
    double r = std::fmod(degrees, 360.0);
    if (r > 180.0) {
        return r - 360.0;
    }
    return r <= -180.0 ? r + 360.0 : r;
}
