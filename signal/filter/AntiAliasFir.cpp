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
typedef double Quad __attribute__((vector_size(4 * sizeof(double))));
typedef double Pair __attribute__((vector_size(2 * sizeof(double))));

// Values from any double array, aligned or not.
template <typename V> [[gnu::always_inline]] inline void load(V& v, const double* p)
{
    std::memcpy(&v, p, sizeof v);
}

// The decimating line: 88 samples of history (the 86 the taps reach back, rounded up to whole
// groups of four), then the block, stored as four quarters: quarter s holds the line's samples
// 4i + s, so block sample i lies in quarter i % 4.
constexpr uint32_t quarterHistory = 88;

// W(u), the run of quarter u % 4 from its sample u / 4 on: what tap 88 + P - u reads for the
// outputs 0, 2, 4, ... (see decimatedVectors).
struct QuarterWindows {
    const double* quarters;
    uint32_t stride; // doubles from one quarter to the next

    const double* at(uint32_t u) const { return quarters + (u & 3) * stride + (u >> 2); }
};

// The outputs in order from the vector of the even ones and that of the odd ones.
[[gnu::always_inline]] inline void interleave(const Lanes& even, const Lanes& odd, Lanes& first, Lanes& second)
{
    first = __builtin_shufflevector(even, odd, 0, 8, 1, 9, 2, 10, 3, 11);
    second = __builtin_shufflevector(even, odd, 4, 12, 5, 13, 6, 14, 7, 15);
}

[[gnu::always_inline]] inline void interleave(const Quad& even, const Quad& odd, Quad& first, Quad& second)
{
    first = __builtin_shufflevector(even, odd, 0, 4, 1, 5);
    second = __builtin_shufflevector(even, odd, 2, 6, 3, 7);
}

[[gnu::always_inline]] inline void interleave(const Pair& even, const Pair& odd, Pair& first, Pair& second)
{
    first = __builtin_shufflevector(even, odd, 0, 2);
    second = __builtin_shufflevector(even, odd, 1, 3);
}

// Output j of the kept samples is the sum over k of h[k] * line[2j + P + 88 - k], P the phase.
// Two vectors of outputs are formed at once, one of the even outputs from 2 * pair on and one of
// the odd ones. Tap k of output 2i reads line[4i + u] with u = P + 88 - k, so for the even vector
// it reads the window W(u); for the odd vector it reads W(u + 2), which the even vector reads for
// tap k - 2. A group of four taps thus loads half the windows that its two vectors use, and hands
// one window of each side on to the next group of its parity.
// Each output is summed exactly as decimatedOne sums it: the centre tap, then the pairs of taps
// k, 86 - k and k + 2, 84 - k added in turn. In one sum of each pair a fused multiply-add by one
// takes the place of the addition; it rounds the same, and so the adders and the multipliers share
// the work evenly. one comes as an argument, so the compiler cannot fold it away.
template <typename V>
[[gnu::always_inline]] inline void decimatedVectors(
    const QuarterWindows& w, uint32_t p, uint32_t pair, double* __restrict out, double one)
{
    // Tap k reads W(uA) with uA = P + 88 - k and its mirror 86 - k reads W(uB) with uB = P + 2 + k.
    // From group to group of one parity uA falls and uB rises by four: one sample in the quarter.
    V even;
    V odd;
    V a;
    load(a, w.at(p + 45) + pair);
    even = halfTaps[43] * a;
    load(a, w.at(p + 47) + pair);
    odd = halfTaps[43] * a;
    // The windows handed on from group to group, W(uA + 2) and W(uB) of tap q, for either parity.
    V upperA[2];
    V lowerB[2];
    const double* mid[2];
    const double* low[2];
    const double* rising[2];
    const double* high[2];
    for (uint32_t c = 0; c < 2; ++c) {
        load(upperA[c], w.at(p + 90 - c) + pair);
        load(lowerB[c], w.at(p + 2 + c) + pair);
        mid[c] = w.at(p + 88 - c) + pair;
        low[c] = w.at(p + 86 - c) + pair;
        rising[c] = w.at(p + 4 + c) + pair;
        high[c] = w.at(p + 6 + c) + pair;
    }
    for (uint32_t k = 0, step = 0; k < 40; k += 4, ++step) {
        for (uint32_t c = 0; c < 2; ++c) {
            V aMid, aLow, bMid, bHigh;
            load(aMid, mid[c] - step);
            load(aLow, low[c] - step);
            load(bMid, rising[c] + step);
            load(bHigh, high[c] + step);
            const double h0 = halfTaps[k + c];
            const double h1 = halfTaps[k + c + 2];
            even += h0 * (aMid + lowerB[c]) + h1 * (aLow + bMid);
            odd += h0 * (upperA[c] * one + bMid) + h1 * (aMid + bHigh);
            upperA[c] = aLow;
            lowerB[c] = bHigh;
        }
    }
    for (uint32_t k = 40; k < 43; ++k) {
        const uint32_t uA = p + 88 - k;
        const uint32_t uB = p + 2 + k;
        V aEven, bEven, aOdd, bOdd;
        load(aEven, w.at(uA) + pair);
        load(bEven, w.at(uB) + pair);
        load(aOdd, w.at(uA + 2) + pair);
        load(bOdd, w.at(uB + 2) + pair);
        even += halfTaps[k] * (aEven + bEven);
        odd += halfTaps[k] * (aOdd + bOdd);
    }
    V first;
    V second;
    interleave(even, odd, first, second);
    std::memcpy(out, &first, sizeof first);
    std::memcpy(out + sizeof first / sizeof(double), &second, sizeof second);
}

// One output, summed as the vectors sum it.
[[gnu::always_inline]] inline double decimatedOne(const double* quarters, uint32_t stride, uint32_t p, uint32_t j)
{
    const auto line = [&](uint32_t index) { return quarters[(index & 3) * stride + (index >> 2)]; };
    const uint32_t c = 2 * j + p + 88;
    double sum = halfTaps[43] * line(c - 43);
    for (uint32_t k = 0; k < 40; k += 4) {
        for (uint32_t q = k; q < k + 2; ++q) {
            sum += halfTaps[q] * (line(c - q) + line(c - 86 + q)) + halfTaps[q + 2] * (line(c - q - 2) + line(c - 84 + q));
        }
    }
    for (uint32_t k = 40; k < 43; ++k) {
        sum += halfTaps[k] * (line(c - k) + line(c - 86 + k));
    }
    return sum;
}

// Block sample i into quarter i % 4 behind the history, 32 samples at a time by shuffles.
ORV_TARGET_CLONES("arch=x86-64-v4", "arch=x86-64-v3", "default") void splitIntoQuarters(
    const double* __restrict in, uint32_t n, double* __restrict quarters, uint32_t stride)
{
    double* q[4];
    for (uint32_t s = 0; s < 4; ++s) {
        q[s] = quarters + s * stride + quarterHistory / 4;
    }
    uint32_t i = 0;
    for (; i + 32 <= n; i += 32) {
        Lanes a, b, c, d;
        load(a, in + i);
        load(b, in + i + 8);
        load(c, in + i + 16);
        load(d, in + i + 24);
        const Lanes ab0 = __builtin_shufflevector(a, b, 0, 4, 8, 12, 1, 5, 9, 13);
        const Lanes ab1 = __builtin_shufflevector(a, b, 2, 6, 10, 14, 3, 7, 11, 15);
        const Lanes cd0 = __builtin_shufflevector(c, d, 0, 4, 8, 12, 1, 5, 9, 13);
        const Lanes cd1 = __builtin_shufflevector(c, d, 2, 6, 10, 14, 3, 7, 11, 15);
        const Lanes split[4] = {
            __builtin_shufflevector(ab0, cd0, 0, 1, 2, 3, 8, 9, 10, 11),
            __builtin_shufflevector(ab0, cd0, 4, 5, 6, 7, 12, 13, 14, 15),
            __builtin_shufflevector(ab1, cd1, 0, 1, 2, 3, 8, 9, 10, 11),
            __builtin_shufflevector(ab1, cd1, 4, 5, 6, 7, 12, 13, 14, 15),
        };
        for (uint32_t s = 0; s < 4; ++s) {
            std::memcpy(q[s] + i / 4, &split[s], sizeof split[s]);
        }
    }
    for (; i < n; ++i) {
        q[i & 3][i >> 2] = in[i];
    }
}

ORV_TARGET_CLONES("arch=x86-64-v4", "arch=x86-64-v3", "default") void decimatingFir(
    const double* __restrict quarters, uint32_t stride, uint32_t p, uint32_t kept, double* __restrict out, double one)
{
    // Vectors as wide as the processor's registers: wider ones would take two registers each and
    // spill.
    const QuarterWindows windows { quarters, stride };
    uint32_t j = 0;
    if (__builtin_cpu_supports("avx512f")) {
        for (; j + 16 <= kept; j += 16) {
            decimatedVectors<Lanes>(windows, p, j / 2, out + j, one);
        }
    } else if (__builtin_cpu_supports("avx2")) {
        for (; j + 8 <= kept; j += 8) {
            decimatedVectors<Quad>(windows, p, j / 2, out + j, one);
        }
    }
    for (; j + 4 <= kept; j += 4) {
        decimatedVectors<Pair>(windows, p, j / 2, out + j, one);
    }
    for (; j < kept; ++j) {
        out[j] = decimatedOne(quarters, stride, p, j);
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
        // The vectors of the last outputs read up to a few samples past the line's end.
        quarterStride_ = (quarterHistory + maxInputLength) / 4 + 8;
        quarters_.assign(4 * quarterStride_, 0.0);
        break;
    case Use::interpolate:
        line_.assign(history + 2 * maxInputLength, 0.0);
        break;
    }
}

void AntiAliasFir::release()
{
    line_ = {};
    quarters_ = {};
    quarterStride_ = 0;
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
    double* quarters = quarters_.data();
    const uint32_t stride = quarterStride_;
    splitIntoQuarters(in, n, quarters, stride);
    decimatingFir(quarters, stride, p, kept, out, 1.0);

    // The last 88 samples of the line become the history.
    const auto line = [&](uint32_t index) -> double& { return quarters[(index & 3) * stride + (index >> 2)]; };
    double last[quarterHistory];
    for (uint32_t t = 0; t < quarterHistory; ++t) {
        last[t] = line(n + t);
    }
    for (uint32_t t = 0; t < quarterHistory; ++t) {
        line(t) = last[t];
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
