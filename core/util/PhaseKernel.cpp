#include "core/util/PhaseKernel.h"

#include <algorithm>
#include <cmath>

#include "core/util/Polar.h"
#include "platform/TargetClones.h"

namespace {

// Constants split into a rounded part and the rest, so sums with them keep the bits the rounding
// lost.
constexpr double quarterPiHigh = 0.78539816339744828;
constexpr double quarterPiLow = 3.061616997868383e-17;
constexpr double halfPiHigh = 1.5707963267948966;
constexpr double halfPiLow = 6.123233995736766e-17;
constexpr double piHigh = 3.1415926535897931;
constexpr double piLow = 1.2246467991473532e-16;
// tan(pi / 8) as a double and the arctangent of exactly that double.
constexpr double tanEighthPi = 0.41421356237309503;
constexpr double atanOfTanEighthPiHigh = 0.39269908169872414;
constexpr double atanOfTanEighthPiLow = 3.0601321465638914e-18;
// Where the reduction switches to the next of 0, tan(pi / 8) and 1: tan(pi / 16) and tan(3 pi / 16).
constexpr double firstSwitch = 0.19891236737965801;
constexpr double secondSwitch = 0.66817863791929888;

// atan(t) = t - t s q(s) with s = t^2 for |t| <= tan(pi / 16): q interpolated at the Chebyshev
// points of s in [0, 0.0396], within 1e-18 of atan(t).
double seriesTail(double s)
{
    double q = -0.05115142972163441;
    q = q * s + 0.066186548619920835;
    q = q * s - 0.076907205695203776;
    q = q * s + 0.090908798552878922;
    q = q * s - 0.11111110817779483;
    q = q * s + 0.14285714284266307;
    q = q * s - 0.19999999999997273;
    return q * s + 0.33333333333333331;
}

} // namespace

// The angle of the smaller over the larger magnitude lies in [0, pi / 4]; it is reduced by the
// nearest of atan(0), atan(tan(pi / 8)) and atan(1) with atan(a) - atan(c) = atan((a - c) / (1 + a c)),
// so a short polynomial serves, then mirrored into its octant.
ORV_TARGET_CLONES("arch=x86-64-v4", "arch=x86-64-v3", "default") void phasesInDegrees(
    const double* __restrict re, const double* __restrict im, int stride, double* __restrict degrees, int n)
{
    for (int i = 0; i < n; ++i) {
        const double x = re[i * stride];
        const double y = im[i * stride];
        const double ax = std::abs(x);
        const double ay = std::abs(y);
        const double small = std::min(ax, ay);
        const double large = std::max(ax, ay);
        const bool upper = small > secondSwitch * large;
        const bool middle = !upper && small > firstSwitch * large;
        const double c = upper ? 1.0 : (middle ? tanEighthPi : 0.0);
        const double baseHigh = upper ? quarterPiHigh : (middle ? atanOfTanEighthPiHigh : 0.0);
        const double baseLow = upper ? quarterPiLow : (middle ? atanOfTanEighthPiLow : 0.0);
        // At the origin 0 / 1: the angle is 0 there.
        const double denominator = large > 0.0 ? large + c * small : 1.0;
        const double t = (small - c * large) / denominator;
        const double s = t * t;
        double angle = baseHigh + (t - (t * s * seriesTail(s) - baseLow));
        angle = ay > ax ? (halfPiHigh - angle) + halfPiLow : angle;
        // The sign of x, also of -0, as copysign reads it: std::signbit keeps GCC from vectorising.
        angle = std::copysign(1.0, x) < 0.0 ? (piHigh - angle) + piLow : angle;
        degrees[i] = std::copysign(angle, y) * degreesPerRadian;
    }
}
