#pragma once

#include "signal/fft/AlignedArray.h"
#include "signal/fft/FftSize.h"

// Forward real FFT that sets itself up for the length it is asked to transform. The output is
// divided by the transform length, so a sine of amplitude A on bin k (0 < k < N/2) gives
// |X[k]| = A / 2. Lengths that are not powers of two use the next lower power of two.
class RealFft {
public:
    // Chooses the transform for n points; the plan comes from the process-wide cache.
    void setLength(int n);
    // Transforms the first transformLength() values of input into transformLength() / 2 + 1
    // complex values, re and im interleaved, bin 0 first (transformLength() + 2 doubles).
    // Without a plan output is left untouched.
    void forward(const double* input, double* output, int n);
    // The same transform without the division by the length, for a caller that scales in a pass
    // of its own (by scale()).
    void forwardUnscaled(const double* input, double* output, int n);
    // What forward() multiplies the transform by: 1 / transformLength().
    double scale() const { return 1.0 / size_.points(); }

    int length() const { return size_.length(); }
    int order() const { return size_.order(); }
    int transformLength() const { return size_.points(); }
    FftPlan plan() const { return size_.plan(); }

private:
    FftSize size_;
    // For callers' arrays a cached plan cannot run on directly (misaligned or overlapping).
    AlignedArray input_;
    AlignedArray output_;
};
