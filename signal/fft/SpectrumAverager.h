#pragma once

#include "signal/fft/AlignedArray.h"
#include "signal/fft/SpectrumKernels.h"

// Averages successive spectra or time blocks in place on the caller's array.
// Modes: 0 linear (restarts after n averages), 1 peak hold, 2 exponential (weight 1/n once n
// spectra have been seen).
class SpectrumAverager {
public:
    enum Mode { Linear = 0, PeakHold = 1, Exponential = 2 };

    // Exponential without exponentialAllowed averages linearly. Allocates the sums only for
    // averages > 1.
    void init(int length, int averages, int mode, bool exponentialAllowed);
    // For magnitude spectra: root-mean-square average (modes 0 and 2) or peak hold.
    void averageMagnitude(double* x);
    // The same for a complex spectrum of length() re, im pairs, as a transform leaves it: x gets
    // the magnitudes times scale, averaged, then times factor, in one pass with one square root
    // per line, which also makes the side copy and hands the vectors on; returns the largest x
    // (-infinity without lines).
    // Equal to the magnitudes followed by averageMagnitude, except that a root-mean-square average
    // past its first spectrum sums the squares directly (within a few units in the last place).
    // The lowest zeroLines lines count as 0.
    double averageComplex(const double* packed, double scale, double* x, int zeroLines, double factor,
        SpectrumKernels::SideCopy& side, const SpectrumKernels::VectorPass& vectors);
    // For time blocks: linear average or peak hold.
    void averageLinear(double* x);
    // The next spectrum begins a new average.
    void restart() { count_ = averages_ <= 1 ? 1 : 0; }

    // Averages done in the current run; a processor's average is complete at count() >= averages().
    int count() const { return count_; }
    int averages() const { return averages_; }
    int mode() const { return mode_; }
    int length() const { return length_; }

private:
    void countLinear();
    // Counts one more magnitude spectrum; false when there is no averaging.
    bool countMagnitude();

    AlignedArray sums_; // aligned for the kernels' vectors
    int length_ = 0;
    int mode_ = Linear;
    int averages_ = 1;
    int count_ = 1;
};
