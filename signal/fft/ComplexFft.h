#pragma once

#include "signal/fft/AlignedArray.h"
#include "signal/fft/FftSize.h"

// Forward complex FFT on separate real and imaginary arrays, set up like RealFft: divided by the
// transform length, lengths that are not powers of two use the next lower power of two.
class ComplexFft {
public:
    void setLength(int n);
    // Transforms transformLength() values; without a plan the outputs are left untouched.
    void forward(const double* realIn, const double* imagIn, double* realOut, double* imagOut, int n);

    int length() const { return size_.length(); }
    int order() const { return size_.order(); }
    int transformLength() const { return size_.points(); }
    FftPlan plan() const { return size_.plan(); }

private:
    FftSize size_;
    // For callers' arrays a cached plan cannot run on directly (misaligned, overlapping or not as
    // far apart as the plan's): re in, im in, re out, im out, complexPlanStride() apart.
    AlignedArray scratch_;
};
