/*
 * Elementwise passes over double arrays, reached in two ways. Some loops are compiled here; the
 * others are forwarded to the kernel set that SpectrumKernels::chosen() picks once per process, so
 * the first forwarded call may also pay for timing that choice. No state is kept here.
 */
#include "signal/fft/VectorKernels.h"

#include "signal/fft/SpectrumKernels.h"

#include <cmath>
#include <cstdint>

namespace VectorKernels {

void scale(double* x, int n, double factor)
{
    for (int i = 0; i < n; ++i) {
        x[i] *= factor;
    }
}

void scaled(const double* in, double* out, int n, double factor)
{
    for (int i = 0; i < n; ++i) {
        out[i] = in[i] * factor;
    }
}

// The hand-over of every spectrum block to its buffer and the window of every spectrum run on the
// spectrum's chosen kernels.
double scaledWithMaximum(const double* in, double* out, int n, double factor)
{
    return SpectrumKernels::chosen().scaledWithMaximum(in, out, n, factor);
}

double scaledWithPeak(const double* in, double* out, int n, double factor)
{
    return SpectrumKernels::chosen().scaledWithPeak(in, out, n, factor);
}

void multiply(const double* a, const double* b, double* out, int n)
{
    SpectrumKernels::chosen().multiply(a, b, out, n);
}

void magnitudes(const double* packed, double* out, int count)
{
    for (int i = 0; i < count; ++i) {
        const double re = packed[2 * i];
        const double im = packed[2 * i + 1];
        out[i] = std::sqrt(re * re + im * im);
    }
}

// Addresses are compared as integers because ordering pointers into different arrays has no
// defined result. The ranges are half-open: four doubles at byte 0 end at 32, so an array starting
// at byte 32 does not overlap them.
bool overlap(const double* a, size_t aCount, const double* b, size_t bCount)
{
    const auto aBegin = reinterpret_cast<uintptr_t>(a);
    const auto bBegin = reinterpret_cast<uintptr_t>(b);
    return aBegin < bBegin + bCount * sizeof(double) && bBegin < aBegin + aCount * sizeof(double);
}

} // namespace VectorKernels
