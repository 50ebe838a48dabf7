#include "signal/fft/VectorKernels.h"

#include <cmath>
#include <cstdint>

#include "platform/TargetClones.h"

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

// The window of every spectrum; built also for processors with 256-bit and 512-bit vectors, chosen
// at run time.
ORV_TARGET_CLONES("arch=x86-64-v4", "arch=x86-64-v3", "default") void multiply(const double* a, const double* b, double* out, int n)
{
    for (int i = 0; i < n; ++i) {
        out[i] = a[i] * b[i];
    }
}

void magnitudes(const double* packed, double* out, int count)
{
    for (int i = 0; i < count; ++i) {
        const double re = packed[2 * i];
        const double im = packed[2 * i + 1];
        out[i] = std::sqrt(re * re + im * im);
    }
}

bool overlap(const double* a, size_t aCount, const double* b, size_t bCount)
{
    const auto aBegin = reinterpret_cast<uintptr_t>(a);
    const auto bBegin = reinterpret_cast<uintptr_t>(b);
    return aBegin < bBegin + bCount * sizeof(double) && bBegin < aBegin + aCount * sizeof(double);
}

} // namespace VectorKernels
