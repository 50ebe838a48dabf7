/*
 * Holds window coefficients and multiplies blocks by them. count_, not the array's size, tells
 * whether a window is set and for which length; at 0, apply() copies the block unchanged.
 */
#include "signal/fft/FftWindow.h"

#include "core/measure/WindowShape.h"
#include "signal/fft/VectorKernels.h"

#include <cstring>
#include <new>

bool FftWindow::reserve(int n)
{
    // Cleared first, so a length of 0 or a failed allocation leaves no window rather than the
    // previous one.
    count_ = 0;
    if (n <= 0) {
        return false;
    }
    // The array only grows; a shorter window uses its front part.
    if (coefficients_.size() < static_cast<size_t>(n)) {
        try {
            coefficients_.resize(n);
        } catch (const std::bad_alloc&) {
            coefficients_.clear();
            return false;
        }
    }
    count_ = n;
    return true;
}

void FftWindow::setHann(int n)
{
    if (reserve(n)) {
        WindowShape::fillHann(coefficients_.data(), n);
    }
}

void FftWindow::setRectangle(int n, int start, int length)
{
    if (reserve(n)) {
        WindowShape::fillRectangle(coefficients_.data(), n, start, length);
    }
}

void FftWindow::setExponential(int n, int start, double decay)
{
    if (reserve(n)) {
        WindowShape::fillExponential(coefficients_.data(), n, start, decay);
    }
}

void FftWindow::apply(const double* in, double* out, int n) const
{
    // If a window of another length is set, neither branch runs and out keeps its contents.
    if (count_ == 0) {
        if (n > 0 && in != out) {
            std::memmove(out, in, n * sizeof(double));
        }
    } else if (count_ == n) {
        VectorKernels::multiply(in, coefficients_.data(), out, n);
    }
}

void FftWindow::applyInPlace(double* x, int n) const
{
    if (count_ > 0 && count_ == n) {
        VectorKernels::multiply(x, coefficients_.data(), x, n);
    }
}
