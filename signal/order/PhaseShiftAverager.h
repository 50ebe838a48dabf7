#pragma once

#include <cstdint>

// Averages the relation of two channels given as amplitude and phase (degrees): the amplitude
// ratio, the phase difference and the coherence of the second against the first.
class PhaseShiftAverager {
public:
    // averages 0 counts as 1.
    void init(int32_t averages);
    void reset();
    // ratio = a2 / a1 and difference = p2 - p1 for the first value of an average (or without
    // averaging), the averaged relation from the second on; no-value where a sum is 0.
    void add(double amplitude1, double phase1, double amplitude2, double phase2, double& ratio, double& difference,
        double& coherence);

    // Values in the current average.
    int32_t count() const { return count_; }
    int32_t averages() const { return averages_; }

private:
    int32_t averages_ = 1;
    int32_t count_ = 0;
    double power1_ = 0.0;
    double power2_ = 0.0;
    double crossRe_ = 0.0;
    double crossIm_ = 0.0;
};
