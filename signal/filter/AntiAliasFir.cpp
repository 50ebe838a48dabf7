#include "signal/filter/AntiAliasFir.h"

#include <algorithm>
#include <cstring>

#include "platform/TargetClones.h"

namespace {

// h[0] .. h[43]; the second half mirrors the first (h[86 - k] = h[k]).
constexpr std::array<double, 44> halfTaps = {
    -7.262709252423e-06,
    -0.00010210760343,
    -0.0002430046942508,
    -0.0002071274822809,
    0.0001230627676868,
    0.0003711276156996,
    4.040941641379e-05,
    -0.0005522138146905,
    -0.0003934028495347,
    0.0006046095803326,
    0.0009261336795547,
    -0.0003718921628874,
    -0.001531456771548,
    -0.0002798323596415,
    0.00199787444597,
    0.001402302255259,
    -0.002029398728015,
    -0.002899445002789,
    0.001307661850374,
    0.004485180968414,
    0.0004150097175378,
    -0.00567994259708,
    -0.00320402399513,
    0.005863323469659,
    0.006841291595434,
    -0.004380974826473,
    -0.01076113857246,
    0.0006902095488195,
    0.01404294309101,
    0.005485171397984,
    -0.0154621997907,
    -0.01403053203444,
    0.01356538237099,
    0.02438175580942,
    -0.006673353244914,
    -0.03555757796768,
    -0.007453585292785,
    0.04628666590172,
    0.03327629756509,
    -0.05521046238394,
    -0.08646123513619,
    0.06112236591354,
    0.3115147511411,
    0.4368083350639,
};

constexpr std::array<double, AntiAliasFir::tapCount> mirrored()
{
    std::array<double, AntiAliasFir::tapCount> all {};
    for (int k = 0; k < AntiAliasFir::tapCount; ++k) {
        all[k] = halfTaps[k <= 43 ? k : 86 - k];
    }
    return all;
}

constexpr std::array<double, AntiAliasFir::tapCount> allTaps = mirrored();

// Outputs are computed in tiles so the accumulating tile stays in the first-level cache.
constexpr uint32_t tile = 512;

// y[j] = sum over k of h[k] * x[j + 86 - k], x holding 86 samples of history before the block.
// Pairs the symmetric taps so each pass does one multiply for two of them. The kernels are built
// also for processors with 256-bit vectors and fused multiply-add, chosen at run time.
ORV_TARGET_CLONES("arch=x86-64-v3", "default") void symmetricFir(
    const double* __restrict x, double* __restrict y, uint32_t n, double gain)
{
    for (uint32_t start = 0; start < n; start += tile) {
        const uint32_t count = std::min(tile, n - start);
        const double* xs = x + start;
        double* ys = y + start;
        const double centre = halfTaps[43] * gain;
        for (uint32_t j = 0; j < count; ++j) {
            ys[j] = centre * xs[j + 43];
        }
        // Four tap pairs per pass over the tile: fewer loads and stores of the sums per tap.
        for (int k = 0; k < 40; k += 4) {
            const double h0 = halfTaps[k] * gain;
            const double h1 = halfTaps[k + 1] * gain;
            const double h2 = halfTaps[k + 2] * gain;
            const double h3 = halfTaps[k + 3] * gain;
            const double* a0 = xs + 86 - k;
            const double* a1 = a0 - 1;
            const double* a2 = a0 - 2;
            const double* a3 = a0 - 3;
            const double* b0 = xs + k;
            const double* b1 = b0 + 1;
            const double* b2 = b0 + 2;
            const double* b3 = b0 + 3;
            for (uint32_t j = 0; j < count; ++j) {
                ys[j] += h0 * (a0[j] + b0[j]) + h1 * (a1[j] + b1[j]) + h2 * (a2[j] + b2[j]) + h3 * (a3[j] + b3[j]);
            }
        }
        for (int k = 40; k < 43; ++k) {
            const double h = halfTaps[k] * gain;
            const double* a = xs + 86 - k;
            const double* b = xs + k;
            for (uint32_t j = 0; j < count; ++j) {
                ys[j] += h * (a[j] + b[j]);
            }
        }
    }
}

typedef double Lanes __attribute__((vector_size(8 * sizeof(double))));

// Values from any double array, aligned or not.
template <typename V> [[gnu::always_inline]] inline void load(V& v, const double* p)
{
    std::memcpy(&v, p, sizeof v);
}

// Output j of the kept samples is the sum over k of h[k] * x[2j + p + 86 - k]. With the line
// split into even and odd samples every tap reads a contiguous run of one half, and the mirrored
// tap 86 - k reads the same half. Count vectors of outputs from start on are summed in registers
// over all taps, so each tap costs loads of the signal only.
template <typename V, int Count>
[[gnu::always_inline]] inline void decimatedOutputs(
    const double* __restrict even, const double* __restrict odd, uint32_t p, uint32_t start, double* __restrict out)
{
    constexpr uint32_t width = sizeof(V) / sizeof(double);
    const uint32_t c = p + 86;
    V sums[Count];
    V a, b, a1, b1;
    {
        const double* centre = (((c - 43) & 1) ? odd : even) + ((c - 43) >> 1) + start;
        for (int v = 0; v < Count; ++v) {
            load(a, centre + v * width);
            sums[v] = halfTaps[43] * a;
        }
    }
    // Two taps of each parity per step: k and k + 2 read the same half one sample apart.
    for (uint32_t k = 0; k < 40; k += 4) {
        for (uint32_t q = k; q < k + 2; ++q) {
            const double* half = ((c - q) & 1) ? odd : even;
            const double* a0 = half + ((c - q) >> 1) + start;
            const double* b0 = half + ((p + q) >> 1) + start;
            const double h0 = halfTaps[q];
            const double h1 = halfTaps[q + 2];
            for (int v = 0; v < Count; ++v) {
                load(a, a0 + v * width);
                load(b, b0 + v * width);
                load(a1, a0 + v * width - 1);
                load(b1, b0 + v * width + 1);
                sums[v] += h0 * (a + b) + h1 * (a1 + b1);
            }
        }
    }
    for (uint32_t k = 40; k < 43; ++k) {
        const double* half = ((c - k) & 1) ? odd : even;
        const double* a0 = half + ((c - k) >> 1) + start;
        const double* b0 = half + ((p + k) >> 1) + start;
        for (int v = 0; v < Count; ++v) {
            load(a, a0 + v * width);
            load(b, b0 + v * width);
            sums[v] += halfTaps[k] * (a + b);
        }
    }
    std::memcpy(out + start, sums, sizeof sums);
}

ORV_TARGET_CLONES("arch=x86-64-v4", "arch=x86-64-v3", "default") void decimatingFir(
    const double* __restrict even, const double* __restrict odd, uint32_t p, uint32_t kept, double* __restrict out)
{
    constexpr uint32_t block = 2 * 8;
    uint32_t j = 0;
    for (; j + block <= kept; j += block) {
        decimatedOutputs<Lanes, 2>(even, odd, p, j, out);
    }
    for (; j < kept; ++j) {
        decimatedOutputs<double, 1>(even, odd, p, j, out);
    }
}

} // namespace

const std::array<double, AntiAliasFir::tapCount>& AntiAliasFir::taps()
{
    return allTaps;
}

void AntiAliasFir::init(uint32_t maxInputLength, Use use)
{
    release();
    capacity_ = maxInputLength;
    switch (use) {
    case Use::filter:
        line_.assign(history + maxInputLength, 0.0);
        break;
    case Use::decimate:
        even_.assign((history + maxInputLength) / 2 + 1, 0.0);
        odd_.assign((history + maxInputLength) / 2 + 1, 0.0);
        break;
    case Use::interpolate:
        line_.assign(history + 2 * maxInputLength, 0.0);
        break;
    }
}

void AntiAliasFir::release()
{
    line_ = {};
    even_ = {};
    odd_ = {};
    capacity_ = 0;
}

double* AntiAliasFir::appendToLine(const double* in, uint32_t n)
{
    std::memcpy(line_.data() + history, in, n * sizeof(double));
    return line_.data();
}

void AntiAliasFir::keepHistory(uint32_t n)
{
    std::memmove(line_.data(), line_.data() + n, history * sizeof(double));
}

void AntiAliasFir::filter(const double* in, double* out, uint32_t n)
{
    n = std::min(n, capacity_);
    const double* x = appendToLine(in, n);
    symmetricFir(x, out, n, 1.0);
    keepHistory(n);
}

uint32_t AntiAliasFir::decimate(const double* in, double* out, uint32_t n, int32_t& phase)
{
    n = std::min(n, capacity_);
    const uint32_t p = phase & 1;
    const uint32_t kept = n > p ? (n - p + 1) / 2 : 0;
    // The line is 86 samples of history, then the block; its sample t lies in even[t / 2] or
    // odd[t / 2], and as 86 is even the block keeps its own parity.
    double* __restrict even = even_.data();
    double* __restrict odd = odd_.data();
    constexpr uint32_t halfHistory = history / 2;
    for (uint32_t i = 0; 2 * i < n; ++i) {
        even[halfHistory + i] = in[2 * i];
    }
    for (uint32_t i = 0; 2 * i + 1 < n; ++i) {
        odd[halfHistory + i] = in[2 * i + 1];
    }
    decimatingFir(even, odd, p, kept, out);

    // The last 86 samples of the line become the history; after an odd block the halves swap.
    double last[history];
    for (uint32_t t = 0; t < history; ++t) {
        const uint32_t u = n + t;
        last[t] = (u & 1) ? odd[u / 2] : even[u / 2];
    }
    for (uint32_t t = 0; t < history; t += 2) {
        even[t / 2] = last[t];
        odd[t / 2] = last[t + 1];
    }
    phase = static_cast<int32_t>(kept > 0 ? p + 2 * kept - n : p - n);
    return kept;
}

void AntiAliasFir::interpolate(const double* in, double* out, uint32_t n, int32_t phase)
{
    n = std::min(n, capacity_);
    const uint32_t p = phase & 1;
    double* stuffed = line_.data() + history;
    for (uint32_t i = 0; i < n; ++i) {
        stuffed[2 * i + p] = in[i];
        stuffed[2 * i + (1 - p)] = 0.0;
    }
    symmetricFir(line_.data(), out, 2 * n, 2.0);
    keepHistory(2 * n);
}
