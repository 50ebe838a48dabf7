#pragma once

#include "signal/fft/AlignedArray.h"

// The time window applied before an FFT. No window (0 active values) passes signals unchanged.
// Shapes come from WindowShape; callers convert milliseconds into samples.
class FftWindow {
public:
    void setNone() { count_ = 0; }
    void setHann(int n);
    // Ones from start to start + length, both ends included.
    void setRectangle(int n, int start, int length);
    void setExponential(int n, int start, double decay);

    // out = in without a window, in * w for a window of exactly n values; any other n leaves out
    // untouched.
    void apply(const double* in, double* out, int n) const;
    // Multiplies only with an active window of exactly n values.
    void applyInPlace(double* x, int n) const;

    int count() const { return count_; }
    const double* coefficients() const { return coefficients_.data(); }

private:
    // Makes room for n values; false (and no window) when that fails.
    bool reserve(int n);

    int count_ = 0;
    AlignedArray coefficients_; // aligned for the window kernel's vectors
};
