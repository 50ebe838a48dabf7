#include "signal/fft/SpectrumAverager.h"

#include <algorithm>
#include <cmath>

#include "platform/TargetClones.h"

namespace {

// The kernels of averageComplex, each one pass over the re, im pairs, bound by the square roots.
// Built also for processors with 256-bit vectors, chosen at run time, and deliberately not for
// 512-bit ones: the spectrum's kernels run between the transforms, a processor that lowers its
// clock for 512-bit arithmetic keeps the lower clock well past the kernel and slows the transform
// with it, and the square roots that bound these loops gain little from the width.

ORV_TARGET_CLONES("arch=x86-64-v3", "default") void magnitudes(
    const double* __restrict packed, double scale, double* __restrict x, int n)
{
    for (int i = 0; i < n; ++i) {
        const double re = packed[2 * i];
        const double im = packed[2 * i + 1];
        x[i] = std::sqrt(re * re + im * im) * scale;
    }
}

ORV_TARGET_CLONES("arch=x86-64-v3", "default") void magnitudesAndSquares(
    const double* __restrict packed, double scale, double* __restrict sums, double* __restrict x, int n)
{
    for (int i = 0; i < n; ++i) {
        const double re = packed[2 * i];
        const double im = packed[2 * i + 1];
        const double m = std::sqrt(re * re + im * im) * scale;
        x[i] = m;
        sums[i] = m * m;
    }
}

// sums = sums * keep + |z|^2 * weight, x = sqrt(sums); weight carries the scale squared.
ORV_TARGET_CLONES("arch=x86-64-v3", "default") void averageSquares(
    const double* __restrict packed, double weight, double keep, double* __restrict sums, double* __restrict x, int n)
{
    for (int i = 0; i < n; ++i) {
        const double re = packed[2 * i];
        const double im = packed[2 * i + 1];
        const double sum = sums[i] * keep + (re * re + im * im) * weight;
        sums[i] = sum;
        x[i] = std::sqrt(sum);
    }
}

ORV_TARGET_CLONES("arch=x86-64-v3", "default") void peakOfMagnitudes(
    const double* __restrict packed, double scale, double* __restrict peaks, double* __restrict x, int n, bool first)
{
    for (int i = 0; i < n; ++i) {
        const double re = packed[2 * i];
        const double im = packed[2 * i + 1];
        const double m = std::sqrt(re * re + im * im) * scale;
        const double peak = first ? m : std::max(peaks[i], m);
        peaks[i] = peak;
        x[i] = peak;
    }
}

} // namespace

void SpectrumAverager::init(int length, int averages, int mode, bool exponentialAllowed)
{
    sums_.clear();
    length_ = std::max(0, length);
    averages_ = std::max(1, averages);
    mode_ = (mode == Exponential && !exponentialAllowed) ? Linear : mode;
    if (averages_ > 1) {
        sums_.resize(length_);
    }
    restart();
}

void SpectrumAverager::countLinear()
{
    if (++count_ > averages_) {
        count_ = 1;
    }
}

bool SpectrumAverager::countMagnitude()
{
    if (averages_ <= 1) {
        return false;
    }
    if (mode_ == Exponential) {
        count_ = std::min(count_ + 1, averages_);
    } else {
        countLinear();
    }
    return true;
}

void SpectrumAverager::averageMagnitude(double* x)
{
    if (!countMagnitude()) {
        return;
    }
    double* sums = sums_.data();
    const int n = length_;
    if (count_ == 1) {
        if (mode_ == PeakHold) {
            std::copy(x, x + n, sums);
        } else {
            for (int i = 0; i < n; ++i) {
                sums[i] = x[i] * x[i];
            }
        }
        return;
    }
    if (mode_ == PeakHold) {
        for (int i = 0; i < n; ++i) {
            sums[i] = std::max(sums[i], x[i]);
            x[i] = sums[i];
        }
        return;
    }
    const double keep = static_cast<double>(count_ - 1) / count_;
    const double weight = 1.0 / count_;
    for (int i = 0; i < n; ++i) {
        sums[i] = sums[i] * keep + x[i] * x[i] * weight;
        x[i] = std::sqrt(sums[i]);
    }
}

void SpectrumAverager::averageComplex(const double* packed, double scale, double* x, int zeroLines)
{
    const int n = length_;
    const bool averaging = countMagnitude();
    if (!averaging) {
        magnitudes(packed, scale, x, n);
    } else if (mode_ == PeakHold) {
        peakOfMagnitudes(packed, scale, sums_.data(), x, n, count_ == 1);
    } else if (count_ == 1) {
        magnitudesAndSquares(packed, scale, sums_.data(), x, n);
    } else {
        const double keep = static_cast<double>(count_ - 1) / count_;
        averageSquares(packed, scale * scale / count_, keep, sums_.data(), x, n);
    }
    // Zeroed afterwards rather than left out, so the kernels keep the arrays' alignment.
    const int zeros = std::clamp(zeroLines, 0, n);
    std::fill_n(x, zeros, 0.0);
    if (averaging) {
        std::fill_n(sums_.data(), zeros, 0.0);
    }
}

void SpectrumAverager::averageLinear(double* x)
{
    if (averages_ <= 1) {
        return;
    }
    countLinear();
    double* sums = sums_.data();
    const int n = length_;
    if (count_ == 1) {
        std::copy(x, x + n, sums);
        return;
    }
    if (mode_ == PeakHold) {
        for (int i = 0; i < n; ++i) {
            sums[i] = std::max(sums[i], x[i]);
            x[i] = sums[i];
        }
        return;
    }
    const double weight = 1.0 / count_;
    for (int i = 0; i < n; ++i) {
        sums[i] += x[i];
        x[i] = sums[i] * weight;
    }
}
