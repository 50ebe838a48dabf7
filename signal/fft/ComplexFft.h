#pragma once

#include "signal/fft/AlignedArray.h"
#include "signal/fft/FftPlanCache.h"

// Forward complex FFT on separate real and imaginary arrays, set up like RealFft: divided by the
// transform length, lengths that are not powers of two use the next lower power of two.
class ComplexFft {
public:
    void setLength(int n);
    // Transforms transformLength() values; without a plan the outputs are left untouched.
    void forward(const double* realIn, const double* imagIn, double* realOut, double* imagOut, int n);

    int length() const { return length_; }
    int order() const { return order_; }
    int transformLength() const { return plan_ != nullptr ? 1 << order_ : 0; }
    FftPlan plan() const { return plan_; }

private:
    int length_ = 0;
    int order_ = 0;
    FftPlan plan_ = nullptr;
    // For callers' arrays a cached plan cannot run on directly: re in, im in, re out, im out.
    AlignedArray scratch_;
};
