/*
 * Keeps two sets of marks over an octave spectrum: holds that only rise until reset, and peaks
 * that also sink. Call reset with the band count first, then update for new levels and fall for
 * each step down.
 */
#include "graph/model/OctaveHolds.h"

#include <algorithm>
#include <cstdlib>

bool hasWeightedTotal(uint32_t weighting, uint32_t frequencyRange)
{
    return weighting >= 1 && weighting <= 4 && frequencyRange == 0;
}

void OctaveHolds::reset(int n)
{
    maxHold.assign(static_cast<size_t>(std::max(n, 0)), none);
    falling.assign(static_cast<size_t>(std::max(n, 0)), none);
    std::fill(std::begin(maxTotals), std::end(maxTotals), none);
    std::fill(std::begin(fallingTotals), std::end(fallingTotals), none);
}

void OctaveHolds::update(const double* bands, int n, double linearTotal, double weightedTotal)
{
    // Levels beyond the count given to reset are ignored; before any reset only the totals rise.
    const int count = std::min(n, static_cast<int>(maxHold.size()));
    for (int i = 0; i < count; ++i) {
        // The mark stands first in std::max, so a NaN level leaves it unchanged.
        maxHold[static_cast<size_t>(i)] = std::max(maxHold[static_cast<size_t>(i)], bands[i]);
        falling[static_cast<size_t>(i)] = std::max(falling[static_cast<size_t>(i)], bands[i]);
    }
    const double totals[2] = { linearTotal, weightedTotal };
    for (int k = 0; k < 2; ++k) {
        maxTotals[k] = std::max(maxTotals[k], totals[k]);
        fallingTotals[k] = std::max(fallingTotals[k], totals[k]);
    }
}

void OctaveHolds::fall(const GraphAxis& levelAxis)
{
    // Integer division: 250 pixels give 3 a call, and the + 1 keeps plots under 100 pixels moving.
    const int step = std::abs(levelAxis.pixelEnd() - levelAxis.pixelStart()) / 100 + 1;
    const Transform& t = levelAxis.pixels();
    const auto sink = [&](double& v) {
        // A mark still at none has no place on the axis and stays as it is.
        if (v > none)
            v = t.fromPixelF(t.toPixelF(v) + step);
    };
    for (double& v : falling)
        sink(v);
    for (double& v : fallingTotals)
        sink(v);
}
