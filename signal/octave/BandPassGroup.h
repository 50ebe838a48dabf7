#pragma once

#include "core/measure/OctaveBandTables.h"

#include <cstdint>

// Up to four band filters of one octave fed by the same signal, run side by side in the lanes of
// one vector. Each is a cascade of five band-pass biquads b = (g, 0, -g), a = (1, a1, a2), as the
// band tables hold them; the five gains are taken out of the loop and applied to the result, which
// leaves two multiplications a section. Only the mean square of each band's output is wanted, so
// none is stored. The state carries from block to block.
class BandPassGroup {
public:
    static constexpr int lanes = 4;

    void setBands(const OctaveBandTables::Record* const* records, int count);
    // sums[0 .. lanes) of the squared outputs go on over the n samples of x; meanSquaresOf turns
    // the sums over n samples in all into the mean squares of the count bands.
    void sumSquares(const double* x, uint32_t n, double* sums);
    void meanSquaresOf(const double* sums, uint32_t n, double* meanSquares) const;
    // sumSquares of two groups on two signals at once, in about the time of one: sums[0 .. lanes)
    // are the first group's, sums[lanes .. 2 * lanes) the second's.
    static void sumSquaresSideBySide(
        BandPassGroup& first, const double* x, BandPassGroup& second, const double* x2, uint32_t n, double* sums);
    int count() const { return count_; }

private:
    static constexpr int sections = 5;
    // Per section and lane: a1, a2, then the two state values.
    alignas(32) double coefficients_[2 * sections * lanes] = {};
    alignas(32) double state_[2 * sections * lanes] = {};
    // Per lane: the product of the five section gains.
    double gain_[lanes] = {};
    int count_ = 0;
};
