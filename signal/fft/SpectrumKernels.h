#pragma once

// The vector kernels of the spectrum's per-block work, built for 512-bit vectors (x86-64-v4),
// 256-bit ones (x86-64-v3) and baseline x86-64, one set chosen per process. Every set gives the
// same bits (no fused multiply-add, correctly rounded square roots, exact maxima), so the choice
// sets the speed only.
namespace SpectrumKernels {

// How a line of a transform enters the spectrum's average.
enum class LineRule {
    Magnitude, // no average
    FirstSquare, // the first spectrum of a root-mean-square average
    AverageSquares, // sums = sums * keep + |z|^2 * weight, magnitude sqrt(sums)
    FirstPeak, // the first spectrum of a peak hold
    HoldPeak,
};

// One pass over the lines of a transform (re, im pairs): out gets each line's averaged magnitude
// (|z| * scale, or as the rule averages it) times factor; the lowest zeroLines lines and their
// sums are 0.
struct LinePass {
    const double* packed = nullptr;
    double* sums = nullptr; // the average's squares or peaks; unused without an average
    double* out = nullptr;
    double scale = 1.0;
    double weight = 1.0;
    double keep = 0.0;
    double factor = 1.0;
    int lines = 0;
    int zeroLines = 0;
};

// A block of samples copied times factor beside a pass over lines, with the copy's largest
// magnitude: its loads and stores run beside the lines' arithmetic, which bounds the pass.
struct SideCopy {
    const double* in = nullptr;
    double* out = nullptr; // not overlapping the pass's arrays
    int count = 0;
    double factor = 1.0;
    double peak = 0.0; // the largest |out[i]|, set by the pass (0 for none)
};

// The lines' vectors (re, im pairs) of a pass over lines, summed into the run of an average and
// handed on beside the pass.
struct VectorPass {
    double* sums = nullptr; // the run's sums; none: the transform's own vectors are handed on
    bool first = false; // the run starts with this block: its sums start from 0
    double* out = nullptr; // where they are handed on (not overlapping the pass's arrays); none: nowhere
};

struct Set {
    const char* instructionSet;
    // out[i] = a[i] * b[i]; out may be a or b.
    void (*multiply)(const double* a, const double* b, double* out, int n);
    // out[i] = in[i] * factor, returning the largest out[i] (-infinity for n = 0); out may be in.
    double (*scaledWithMaximum)(const double* in, double* out, int n, double factor);
    // The same returning the largest |out[i]| (0 for n = 0).
    double (*scaledWithPeak)(const double* in, double* out, int n, double factor);
    // Returns the largest out[i] (-infinity without lines).
    double (*lines)(LineRule rule, const LinePass& pass, SideCopy& side, const VectorPass& vectors);
    // sums[i] = (first ? 0 : sums[i]) + values[i]
    void (*addInto)(double* sums, const double* values, int n, bool first);
};

// The widest set the processor runs, unless its 512-bit square roots prove no faster than two
// 256-bit ones: a processor that splits them gains nothing from the width, and one that lowers its
// clock for 512-bit work keeps the lower clock well past the kernel and slows the transforms with
// it. Timed once, on the first call.
const Set& chosen();

} // namespace SpectrumKernels
