/*
 * Divides the total power, taken from the overall RMS, among the ranges around two frequencies.
 * Band energies come from the spectrum and may exceed that total, so they are limited to it before
 * shareOf turns them into RMS and percent.
 */
#include "signal/detect/EnergySplit.h"

#include "core/util/NoValue.h"
#include "signal/detect/BandEnergy.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr EnergySplit::Share noShare { kNoValue, kNoValue };

// The half width lowered until the bands around f and 2f no longer overlap.
int separatedHalfWidth(const BandEnergy& bands, double f, int halfWidth)
{
    const int line = bands.lineOf(f);
    const int doubled = bands.lineOf(2.0 * f);
    while (halfWidth > 0 && halfWidth + line >= doubled - halfWidth) {
        --halfWidth;
    }
    return halfWidth;
}

EnergySplit::Share shareOf(double power, double total)
{
    // The percentage compares powers, not RMS values; a zero total gives 0 instead of a division
    // by zero.
    return { std::sqrt(power), total > 0.0 ? power / total * 100.0 : 0.0 };
}

} // namespace

void EnergySplit::compute(const double* spectrum, int count, double overallRms, double f0, double df, double f,
    double g, double scale, int halfWidth)
{
    valid = true;
    const double total = overallRms * overallRms;
    BandEnergy bands;
    bands.init(spectrum, count, scale, f0, df);

    if (4.0 * df >= f) {
        subsynchronous = synchronous = rest = noShare;
    } else {
        const int widthF = separatedHalfWidth(bands, f, halfWidth);
        // Ends one line before the band around f, so no line of that band counts in both parts.
        const double below = std::min(bands.energy(0, bands.lineOf(f) - widthF - 1), total);
        const double harmonic = std::min(bands.harmonics(f, widthF), total);
        subsynchronous = shareOf(below, total);
        synchronous = shareOf(harmonic, total);
        // Both parts are limited separately and can together exceed the total, hence the lower
        // bound of 0.
        rest = shareOf(std::clamp(total - harmonic - below, 0.0, total), total);
    }

    if (4.0 * df >= g) {
        harmonicsOfG = noShare;
    } else {
        const int widthG = separatedHalfWidth(bands, g, halfWidth);
        harmonicsOfG = shareOf(std::min(bands.harmonics(g, widthG), total), total);
    }
}
