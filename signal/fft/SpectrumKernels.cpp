#include "signal/fft/SpectrumKernels.h"

#include "platform/TargetClones.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace SpectrumKernels {

namespace {

constexpr double none = -std::numeric_limits<double>::infinity();

// Vector types of 2, 4 and 8 doubles, and as many 64-bit integers for their bits.
template <int lanes> struct VectorTypes;

template <> struct VectorTypes<2> {
    typedef double Values __attribute__((vector_size(16)));
    typedef long long Bits __attribute__((vector_size(16)));
    static constexpr Bits lanes = { 0, 1 };
};

// The wider sets only where the program picks between instruction sets.
#if ORV_TARGETS
template <> struct VectorTypes<4> {
    typedef double Values __attribute__((vector_size(32)));
    typedef long long Bits __attribute__((vector_size(32)));
    static constexpr Bits lanes = { 0, 1, 2, 3 };
};

template <> struct VectorTypes<8> {
    typedef double Values __attribute__((vector_size(64)));
    typedef long long Bits __attribute__((vector_size(64)));
    static constexpr Bits lanes = { 0, 1, 2, 3, 4, 5, 6, 7 };
};
#endif

// A vector of `lanes` doubles, as wide as the set's registers: the compiler splits wider ones into
// slow element-wise code on processors without them.
template <int lanes> struct Vector {
    static constexpr int size = lanes;
    using Values = typename VectorTypes<lanes>::Values;
    using Bits = typename VectorTypes<lanes>::Bits;

    [[gnu::always_inline]] static Values load(const double* p)
    {
        Values v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

    [[gnu::always_inline]] static void store(double* p, Values v) { std::memcpy(p, &v, sizeof v); }

    [[gnu::always_inline]] static Values splat(double x)
    {
        Values v;
        for (int j = 0; j < lanes; ++j) {
            v[j] = x;
        }
        return v;
    }

    [[gnu::always_inline]] static Values larger(Values a, Values b) { return a > b ? a : b; }

    // Correctly rounded in every lane, as std::sqrt is.
    [[gnu::always_inline]] static Values sqrt(Values v)
    {
        for (int j = 0; j < lanes; ++j) {
            v[j] = std::sqrt(v[j]);
        }
        return v;
    }

    // The lines two successive vectors of (re, im) pairs hold: their re and their im.
    [[gnu::always_inline]] static void split(Values low, Values high, Values& re, Values& im)
    {
        split(low, high, re, im, std::make_integer_sequence<int, lanes> {});
    }

    // Lane numbers as constants: the one form of shuffle that both GCC and clang take.
    template <int... lane>
    [[gnu::always_inline]] static void split(
        Values low, Values high, Values& re, Values& im, std::integer_sequence<int, lane...>)
    {
        re = __builtin_shufflevector(low, high, (2 * lane)...);
        im = __builtin_shufflevector(low, high, (2 * lane + 1)...);
    }

    // v with the lanes of indices below `below` set to 0, the vector's first lane having index first.
    [[gnu::always_inline]] static Values zeroedBelow(Values v, int first, int below)
    {
        return VectorTypes<lanes>::lanes + first < below ? splat(0.0) : v;
    }

    [[gnu::always_inline]] static double largestLane(Values v, double start)
    {
        for (int j = 0; j < lanes; ++j) {
            start = std::max(start, v[j]);
        }
        return start;
    }

    // The sign bit cleared: one bitwise operation, where a comparison and a blend would take the
    // arithmetic units from the pass a side copy runs beside.
    [[gnu::always_inline]] static Values absolute(Values v)
    {
        Bits mask;
        for (int j = 0; j < lanes; ++j) {
            mask[j] = 0x7fffffffffffffffLL;
        }
        return reinterpret_cast<Values>(reinterpret_cast<Bits>(v) & mask);
    }
};

// out = in * factor over [begin, end), a whole number of vectors apart, with the running largest of
// out (or of |out|) in a vector of independent maxima, so no chain of scalar comparisons bounds
// the pass. A vector's load comes before its store, so out may be in.
template <typename V, bool absolute>
[[gnu::always_inline]] inline typename V::Values scaledVectors(
    const double* in, double* out, int begin, int end, double factor, typename V::Values largest)
{
    for (int i = begin; i < end; i += V::size) {
        const typename V::Values a = V::load(in + i) * factor;
        V::store(out + i, a);
        largest = V::larger(absolute ? V::absolute(a) : a, largest);
    }
    return largest;
}

template <bool absolute>
[[gnu::always_inline]] inline double scaledTail(
    const double* in, double* out, int begin, int end, double factor, double largest)
{
    for (int i = begin; i < end; ++i) {
        out[i] = in[i] * factor;
        largest = std::max(largest, absolute ? std::abs(out[i]) : out[i]);
    }
    return largest;
}

template <typename V, bool absolute>
[[gnu::always_inline]] inline double scaledWithLargest(const double* in, double* out, int n, double factor, double start)
{
    const int vectors = n / V::size * V::size;
    const auto largest = scaledVectors<V, absolute>(in, out, 0, vectors, factor, V::splat(start));
    return scaledTail<absolute>(in, out, vectors, n, factor, V::largestLane(largest, start));
}

// One line, or one vector of lines, by the rule: returns its magnitude and updates its sum (the
// average's square or peak; unused without an average).
template <typename V, LineRule rule, typename T>
[[gnu::always_inline]] inline T lineBy(T re, T im, T& sum, const LinePass& pass)
{
    if constexpr (rule == LineRule::AverageSquares) {
        sum = sum * pass.keep + (re * re + im * im) * pass.weight;
        return V::sqrt(sum);
    }
    T m = V::sqrt(re * re + im * im) * pass.scale;
    if constexpr (rule == LineRule::FirstSquare) {
        sum = m * m;
    } else if constexpr (rule == LineRule::FirstPeak) {
        sum = m;
    } else if constexpr (rule == LineRule::HoldPeak) {
        m = sum < m ? m : sum;
        sum = m;
    }
    return m;
}

// Whether the rule starts from the sums the last pass left.
constexpr bool readsSums(LineRule rule)
{
    return rule == LineRule::AverageSquares || rule == LineRule::HoldPeak;
}

// The scalar counterpart of Vector for the lines past the last whole vector.
struct Scalar {
    [[gnu::always_inline]] static double sqrt(double v) { return std::sqrt(v); }
    [[gnu::always_inline]] static double splat(double x) { return x; }
    [[gnu::always_inline]] static double load(const double* p) { return *p; }
    [[gnu::always_inline]] static void store(double* p, double v) { *p = v; }
};

// One vector (or one value) of the lines' vectors at k: added to the run's sums where it has them
// (to 0 for its first block), and handed on.
template <typename V, typename T>
[[gnu::always_inline]] inline void handOn(T vectors, double* sums, double* out, bool first, int k)
{
    if (sums != nullptr) {
        vectors = (first ? V::splat(0.0) : V::load(sums + k)) + vectors;
        V::store(sums + k, vectors);
    }
    V::store(out + k, vectors);
}

// One vector of lines at a time, each with its share of the side copy and its vectors handed on:
// the square roots bound the pass, and the copy's loads and stores, issued beside each of them,
// run while the square root unit is busy rather than after it.
template <typename V, LineRule rule>
[[gnu::always_inline]] inline double linesBy(const LinePass& pass, SideCopy& side, const VectorPass& vectors)
{
    using Values = typename V::Values;
    constexpr int lanes = V::size;
    const double* const packed = pass.packed;
    double* const sums = pass.sums;
    double* const out = pass.out;
    const double factor = pass.factor;
    double* const vectorSums = vectors.sums;
    double* const vectorsOut = vectors.out;
    const bool firstVectors = vectors.first;
    const int wholeLines = pass.lines / lanes * lanes;
    const int sideVectors = side.count / lanes * lanes;
    // The side copy's vectors per vector of lines, rounded up, so the copy is done by the last one.
    const int sideStep = wholeLines == 0 ? 0 : (sideVectors / lanes + wholeLines / lanes - 1) / (wholeLines / lanes) * lanes;
    const Values zero = V::splat(0.0);
    Values largest = V::splat(none);
    Values peak = zero;
    int sideDone = 0;
    for (int i = 0; i < wholeLines; i += lanes) {
        const Values low = V::load(packed + 2 * i);
        const Values high = V::load(packed + 2 * i + lanes);
        Values re;
        Values im;
        V::split(low, high, re, im);
        Values sum = readsSums(rule) ? V::load(sums + i) : zero;
        Values m = lineBy<V, rule>(re, im, sum, pass) * factor;
        if (i < pass.zeroLines) {
            m = V::zeroedBelow(m, i, pass.zeroLines);
            sum = V::zeroedBelow(sum, i, pass.zeroLines);
        }
        if constexpr (rule != LineRule::Magnitude) {
            V::store(sums + i, sum);
        }
        V::store(out + i, m);
        largest = V::larger(m, largest);

        const int sideEnd = std::min(sideVectors, sideDone + sideStep);
        peak = scaledVectors<V, true>(side.in, side.out, sideDone, sideEnd, side.factor, peak);
        sideDone = sideEnd;

        if (vectorsOut != nullptr) {
            handOn<V>(low, vectorSums, vectorsOut, firstVectors, 2 * i);
            handOn<V>(high, vectorSums, vectorsOut, firstVectors, 2 * i + lanes);
        }
    }
    double result = none;
    for (int i = wholeLines; i < pass.lines; ++i) {
        double sum = readsSums(rule) ? sums[i] : 0.0;
        double m = lineBy<Scalar, rule>(packed[2 * i], packed[2 * i + 1], sum, pass) * factor;
        if (i < pass.zeroLines) {
            m = 0.0;
            sum = 0.0;
        }
        if constexpr (rule != LineRule::Magnitude) {
            sums[i] = sum;
        }
        out[i] = m;
        result = std::max(result, m);
    }
    if (vectorsOut != nullptr) {
        for (int k = 2 * wholeLines; k < 2 * pass.lines; ++k) {
            handOn<Scalar>(packed[k], vectorSums, vectorsOut, firstVectors, k);
        }
    }
    peak = scaledVectors<V, true>(side.in, side.out, sideDone, sideVectors, side.factor, peak);
    side.peak = scaledTail<true>(side.in, side.out, sideVectors, side.count, side.factor, V::largestLane(peak, 0.0));
    return V::largestLane(largest, result);
}

template <typename V>
[[gnu::always_inline]] inline double linesOf(LineRule rule, const LinePass& pass, SideCopy& side, const VectorPass& vectors)
{
    switch (rule) {
    case LineRule::FirstSquare:
        return linesBy<V, LineRule::FirstSquare>(pass, side, vectors);
    case LineRule::AverageSquares:
        return linesBy<V, LineRule::AverageSquares>(pass, side, vectors);
    case LineRule::FirstPeak:
        return linesBy<V, LineRule::FirstPeak>(pass, side, vectors);
    case LineRule::HoldPeak:
        return linesBy<V, LineRule::HoldPeak>(pass, side, vectors);
    case LineRule::Magnitude:
        break;
    }
    return linesBy<V, LineRule::Magnitude>(pass, side, vectors);
}

[[gnu::always_inline]] inline void multiplyOf(const double* a, const double* b, double* out, int n)
{
    for (int i = 0; i < n; ++i) {
        out[i] = a[i] * b[i];
    }
}

[[gnu::always_inline]] inline void addIntoOf(double* __restrict sums, const double* __restrict values, int n, bool first)
{
    for (int i = 0; i < n; ++i) {
        sums[i] = (first ? 0.0 : sums[i]) + values[i];
    }
}

// One set of kernels for the instruction set isa with vectors of `lanes` doubles, in a namespace
// of its own.
#define ORV_SPECTRUM_KERNELS(space, isa, lanes, name)                                                                  \
    namespace space {                                                                                                  \
    using V = Vector<lanes>;                                                                                           \
    ORV_TARGET(isa) void multiply(const double* a, const double* b, double* out, int n) { multiplyOf(a, b, out, n); }  \
    ORV_TARGET(isa) double scaledWithMaximum(const double* in, double* out, int n, double factor)                      \
    {                                                                                                                  \
        return scaledWithLargest<V, false>(in, out, n, factor, none);                                                  \
    }                                                                                                                  \
    ORV_TARGET(isa) double scaledWithPeak(const double* in, double* out, int n, double factor)                         \
    {                                                                                                                  \
        return scaledWithLargest<V, true>(in, out, n, factor, 0.0);                                                    \
    }                                                                                                                  \
    ORV_TARGET(isa) double lines(LineRule rule, const LinePass& pass, SideCopy& side, const VectorPass& vectors)       \
    {                                                                                                                  \
        return linesOf<V>(rule, pass, side, vectors);                                                                  \
    }                                                                                                                  \
    ORV_TARGET(isa) void addInto(double* sums, const double* values, int n, bool first)                                \
    {                                                                                                                  \
        addIntoOf(sums, values, n, first);                                                                             \
    }                                                                                                                  \
    const Set set { name, multiply, scaledWithMaximum, scaledWithPeak, lines, addInto };                               \
    }

ORV_SPECTRUM_KERNELS(baseline, "arch=x86-64", 2, "baseline x86-64 (SSE2)")
#if ORV_TARGETS
ORV_SPECTRUM_KERNELS(middle, "arch=x86-64-v3", 4, "x86-64-v3 (AVX2, 256-bit vectors)")
ORV_SPECTRUM_KERNELS(wide, "arch=x86-64-v4", 8, "x86-64-v4 (AVX-512, 512-bit vectors)")
#endif

#undef ORV_SPECTRUM_KERNELS

#if ORV_TARGETS
// The fastest of a few runs of the root-mean-square average over a spectrum's lines, bound by
// its square roots.
double fastestAverage(const Set& set, const LinePass& pass)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration fastest = Clock::duration::max();
    SideCopy noCopy;
    const VectorPass noVectors;
    for (int run = 0; run < 4; ++run) {
        const auto start = Clock::now();
        for (int repeat = 0; repeat < 8; ++repeat) {
            set.lines(LineRule::AverageSquares, pass, noCopy, noVectors);
        }
        fastest = std::min(fastest, Clock::now() - start);
    }
    return std::chrono::duration<double>(fastest).count();
}

const Set& choose()
{
    if (!__builtin_cpu_supports("x86-64-v3")) {
        return baseline::set;
    }
    if (!__builtin_cpu_supports("x86-64-v4")) {
        return middle::set;
    }
    const int lines = 512;
    std::vector<double> packed(2 * lines);
    for (int i = 0; i < 2 * lines; ++i) {
        packed[i] = 1.0 + i % 7;
    }
    std::vector<double> sums(lines, 1.0);
    std::vector<double> out(lines);
    const LinePass pass { packed.data(), sums.data(), out.data(), 1.0, 0.125, 0.875, 1.0, lines, 0 };
    // Alternated, so a clock that changes in between meets both; the first runs warm the wide
    // units up.
    double wideTime = fastestAverage(wide::set, pass);
    double middleTime = fastestAverage(middle::set, pass);
    for (int round = 0; round < 4; ++round) {
        wideTime = std::min(wideTime, fastestAverage(wide::set, pass));
        middleTime = std::min(middleTime, fastestAverage(middle::set, pass));
    }
    return wideTime < 0.8 * middleTime ? wide::set : middle::set;
}
#else
const Set& choose()
{
    return baseline::set;
}
#endif

} // namespace

const Set& chosen()
{
    static const Set& set = choose();
    return set;
}

} // namespace SpectrumKernels
