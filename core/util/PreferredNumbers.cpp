/*
 * Rounds a value to a preferred number by splitting it into a power of ten and a mantissa, then
 * searching the R80 table at the stride that the band width asks for.
 */
#include "core/util/PreferredNumbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The mantissas of one decade of the R80 series, rounded as the standard lists them.
constexpr std::array<double, 80> r80 = {
    1.00, 1.03, 1.06, 1.09, 1.12, 1.15, 1.18, 1.22, 1.25, 1.28, 1.32, 1.36, 1.40, 1.45, 1.50, 1.55,
    1.60, 1.65, 1.70, 1.75, 1.80, 1.85, 1.90, 1.95, 2.00, 2.06, 2.12, 2.18, 2.24, 2.30, 2.36, 2.43,
    2.50, 2.58, 2.65, 2.72, 2.80, 2.90, 3.00, 3.07, 3.15, 3.25, 3.35, 3.45, 3.55, 3.65, 3.75, 3.87,
    4.00, 4.12, 4.25, 4.37, 4.50, 4.62, 4.75, 4.87, 5.00, 5.15, 5.30, 5.45, 5.60, 5.80, 6.00, 6.15,
    6.30, 6.50, 6.70, 6.90, 7.10, 7.30, 7.50, 7.75, 8.00, 8.25, 8.50, 8.75, 9.00, 9.25, 9.50, 9.75,
};

double nearer(double mantissa, double lower, double upper)
{
    return mantissa - lower < upper - mantissa ? lower : upper;
}

} // namespace

double RoundToNiceNumber(double value, int bandsPerOctave)
{
    // Written as a negation so that NaN, which fails every comparison, is given back here too.
    if (!(value > 0.0) || !std::isfinite(value)) {
        return value;
    }
    const int size = static_cast<int>(r80.size());
    // n = 3 gives stride 8 and n = 12 stride 2; above 24 the division gives 0, which max lifts to
    // 1.
    const int stride = bandsPerOctave < 3 ? 8 : std::max(1, 24 / bandsPerOctave);
    const double decade = std::pow(10.0, std::floor(std::log10(value)));
    const double mantissa = value / decade;
    for (int i = 0; i + stride < size; i += stride) {
        if (r80[i] <= mantissa && mantissa <= r80[i + stride]) {
            return decade * nearer(mantissa, r80[i], r80[i + stride]);
        }
    }
    // Past the last entry used, the upper neighbour is the next decade: at stride 8, 9.5 lies
    // between 8.00 and 10.0 and gives 10.
    return decade * nearer(mantissa, r80[size - stride], 10.0);
}
