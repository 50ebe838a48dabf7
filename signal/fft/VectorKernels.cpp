#include "signal/fft/VectorKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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

namespace {

// Four doubles, one 256-bit register where the processor has it (two 128-bit ones elsewhere).
using Quad = double __attribute__((vector_size(32)));

[[gnu::always_inline]] inline Quad loadQuad(const double* p)
{
    Quad q;
    std::memcpy(&q, p, sizeof q);
    return q;
}

[[gnu::always_inline]] inline void storeQuad(double* p, Quad q)
{
    std::memcpy(p, &q, sizeof q);
}

// out = in * factor with the running largest of magnitude(out) in two vectors of independent
// maxima, so no chain of scalar comparisons bounds the pass. A group's loads come before its
// stores, so out may be in.
template <typename Magnitude>
[[gnu::always_inline]] inline double scaledWithLargest(
    const double* in, double* out, int n, double factor, double start, Magnitude magnitude)
{
    Quad low = { start, start, start, start };
    Quad high = low;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const Quad a = loadQuad(in + i) * factor;
        const Quad b = loadQuad(in + i + 4) * factor;
        storeQuad(out + i, a);
        storeQuad(out + i + 4, b);
        const Quad ma = magnitude(a);
        const Quad mb = magnitude(b);
        low = ma > low ? ma : low;
        high = mb > high ? mb : high;
    }
    double result = start;
    for (int j = 0; j < 4; ++j) {
        result = std::max({ result, low[j], high[j] });
    }
    for (; i < n; ++i) {
        out[i] = in[i] * factor;
        const Quad m = magnitude(Quad { out[i] });
        result = std::max(result, m[0]);
    }
    return result;
}

} // namespace

// The hand-over of every spectrum block to its buffer: amplitudes with their maximum, the time
// block with its peak.
ORV_TARGET_CLONES("arch=x86-64-v3", "default") double scaledWithMaximum(const double* in, double* out, int n, double factor)
{
    return scaledWithLargest(in, out, n, factor, -std::numeric_limits<double>::infinity(), [](Quad v) { return v; });
}

ORV_TARGET_CLONES("arch=x86-64-v3", "default") double scaledWithPeak(const double* in, double* out, int n, double factor)
{
    return scaledWithLargest(in, out, n, factor, 0.0, [](Quad v) { return v < 0.0 ? -v : v; });
}

// The window of every spectrum.
ORV_TARGET_CLONES("arch=x86-64-v3", "default") void multiply(const double* a, const double* b, double* out, int n)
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
