#pragma once

// The live marks of an octave spectrum: the maximum hold of each band and of the totals, and a
// falling peak that rises with the levels and sinks a few pixels on every timer tick.

#include <cstdint>
#include <vector>

#include "graph/model/GraphAxis.h"

// A weighted total beside the linear one: a weighting code 1..4 on the full frequency range.
bool hasWeightedTotal(uint32_t weighting, uint32_t frequencyRange);

struct OctaveHolds {
    static constexpr double none = -1.7976931348623157e308;

    std::vector<double> maxHold;
    std::vector<double> falling;
    // Index 0 the linear total, 1 the weighted one.
    double maxTotals[2] = { none, none };
    double fallingTotals[2] = { none, none };

    // Every mark back to none, sized for n bands.
    void reset(int n);
    // The marks rise to the levels.
    void update(const double* bands, int n, double linearTotal, double weightedTotal);
    // The falling peaks sink by |plot height| / 100 + 1 pixels through the level axis.
    void fall(const GraphAxis& levelAxis);
};
