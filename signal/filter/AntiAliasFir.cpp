#include "signal/filter/AntiAliasFir.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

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

typedef double FirLanes __attribute__((vector_size(8 * sizeof(double))));
constexpr uint32_t laneCount = 8;

// Values from any double array, aligned or not.
template <typename V> [[gnu::always_inline]] inline void load(V& v, const double* p)
{
    std::memcpy(&v, p, sizeof v);
}

// Rows become columns: columns[c][r] = rows[r][c].
[[gnu::always_inline]] inline void transposeFirRows(const FirLanes* rows, FirLanes* columns)
{
    FirLanes pairs[laneCount];
    for (uint32_t r = 0; r < laneCount; r += 2) {
        pairs[r] = __builtin_shufflevector(rows[r], rows[r + 1], 0, 8, 2, 10, 4, 12, 6, 14);
        pairs[r + 1] = __builtin_shufflevector(rows[r], rows[r + 1], 1, 9, 3, 11, 5, 13, 7, 15);
    }
    FirLanes quads[laneCount];
    for (uint32_t r = 0; r < laneCount; r += 4) {
        for (uint32_t odd = 0; odd < 2; ++odd) {
            quads[r + odd] = __builtin_shufflevector(pairs[r + odd], pairs[r + 2 + odd], 0, 1, 8, 9, 4, 5, 12, 13);
            quads[r + 2 + odd] = __builtin_shufflevector(pairs[r + odd], pairs[r + 2 + odd], 2, 3, 10, 11, 6, 7, 14, 15);
        }
    }
    for (uint32_t c = 0; c < 4; ++c) {
        columns[c] = __builtin_shufflevector(quads[c], quads[c + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        columns[c + 4] = __builtin_shufflevector(quads[c], quads[c + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

// The sums of count outputs of the decimating filter, each in the same order, so that outputs
// formed in vector lanes and those formed one at a time agree to the bit: the centre tap, then
// the pairs of taps t, 86 - t and t + 2, 84 - t added together for t = 0, 1, 4, 5, ..., 36, 37,
// then the pairs of taps 40, 41 and 42. row(q, d) is the line sample d places before the newest
// one that output q reads.
template <typename V, uint32_t Count, typename Row>
[[gnu::always_inline]] inline void tapSums(const double* h, const Row& row, V* sums)
{
    for (uint32_t q = 0; q < Count; ++q) {
        sums[q] = h[43] * row(q, 86 - 43);
    }
    for (uint32_t k = 0; k < 40; k += 4) {
        for (uint32_t t = k; t < k + 2; ++t) {
            for (uint32_t q = 0; q < Count; ++q) {
                sums[q] += h[t] * (row(q, t) + row(q, 86 - t)) + h[t + 2] * (row(q, t + 2) + row(q, 84 - t));
            }
        }
    }
    for (uint32_t k = 40; k < 43; ++k) {
        for (uint32_t q = 0; q < Count; ++q) {
            sums[q] += h[k] * (row(q, k) + row(q, 86 - k));
        }
    }
}

// Kept output j sums h[k] * line[2j + P + 86 - k], P the phase, the line holding 86 samples of
// history before the block. The first 8m outputs are formed in the eight lanes of a vector, lane
// l forming outputs l * m to l * m + m - 1 from its own run of the line: rows[r][l] =
// line[2lm + r], so every tap reads one aligned row for eight outputs. The rest are formed one at
// a time. The taps come as an argument: from memory they are broadcast as the multiplications
// read them, where constants would be whole vectors loaded from the constant pool.
ORV_TARGET_CLONES("arch=x86-64-v4", "arch=x86-64-v3", "default") void decimatingFir(const double* __restrict line,
    uint32_t p, uint32_t kept, uint32_t m, const double* h, double* __restrict rows, double* __restrict out)
{
    const uint32_t rowCount = 2 * m + 88;
    for (uint32_t r = 0; r < rowCount && m > 0; r += laneCount) {
        FirLanes runs[laneCount];
        for (uint32_t l = 0; l < laneCount; ++l) {
            load(runs[l], line + 2 * l * m + r);
        }
        FirLanes spread[laneCount];
        transposeFirRows(runs, spread);
        for (uint32_t c = 0; c < laneCount; ++c) {
            std::memcpy(rows + (r + c) * laneCount, &spread[c], sizeof(FirLanes));
        }
    }
    for (uint32_t i = 0; i < m; i += laneCount) {
        // Offsets from the newest row of the first output, so that the loads take constant
        // displacements.
        const double* newest = rows + static_cast<size_t>(2 * i + p + 86) * laneCount;
        const auto row = [&](uint32_t q, uint32_t d) {
            FirLanes v;
            load(v, newest + (2 * static_cast<ptrdiff_t>(q) - static_cast<ptrdiff_t>(d)) * laneCount);
            return v;
        };
        FirLanes sums[laneCount];
        tapSums<FirLanes, laneCount>(h, row, sums);
        FirLanes outputs[laneCount];
        transposeFirRows(sums, outputs);
        for (uint32_t l = 0; l < laneCount; ++l) {
            std::memcpy(out + l * m + i, &outputs[l], sizeof(FirLanes));
        }
    }
    for (uint32_t j = laneCount * m; j < kept; ++j) {
        const auto row = [&](uint32_t, uint32_t d) { return line[2 * j + p + 86 - d]; };
        tapSums<double, 1>(h, row, out + j);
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
        // The lanes' runs read up to a few samples past the line's end. At most (n + 1) / 2
        // outputs are kept, so the lanes' runs of 2m + 88 rows have m <= (n + 1) / 16; the rows
        // are aligned to the vectors.
        line_.assign(history + maxInputLength + 2 * laneCount, 0.0);
        rows_.assign(laneCount * ((maxInputLength + 1) / laneCount + 88) + laneCount, 0.0);
        break;
    case Use::interpolate:
        line_.assign(history + 2 * maxInputLength, 0.0);
        break;
    }
}

void AntiAliasFir::release()
{
    line_ = {};
    rows_ = {};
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
    const double* line = appendToLine(in, n);
    // Whole vectors of outputs per lane, as long as every lane has one.
    const uint32_t m = kept / (laneCount * laneCount) * laneCount;
    void* aligned = rows_.data();
    size_t space = rows_.size() * sizeof(double);
    double* rows = static_cast<double*>(std::align(sizeof(FirLanes), sizeof(double), aligned, space));
    decimatingFir(line, p, kept, m, halfTaps.data(), rows, out);
    keepHistory(n);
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
