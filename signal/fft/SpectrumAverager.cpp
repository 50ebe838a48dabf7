/*
 * Averages spectra or time blocks over a run, with the result written back to the caller's array.
 * Each call first advances count_, and a count of 1 overwrites the sums, so they need no clearing
 * between runs. What sums_ holds depends on the method: the mean of the squares for magnitudes,
 * the plain sum for time blocks, the largest values for peak hold. One run must therefore not mix
 * magnitudes with time blocks.
 */
#include "signal/fft/SpectrumAverager.h"

#include <algorithm>
#include <cmath>


void SpectrumAverager::init(int length, int averages, int mode, bool exponentialAllowed)
{
    sums_.clear();
    length_ = std::max(0, length);
    averages_ = std::max(1, averages);
    mode_ = (mode == Exponential && !exponentialAllowed) ? Linear : mode;
    if (averages_ > 1) {
        sums_.resize(length_);
    }
    // restart looks at averages_, so it comes after that is set.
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
        // The count stops at averages_, which fixes the weights: with 4 averages each further
        // spectrum gets 1/4 and the past 3/4.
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
        // x stays as it is, since one spectrum is its own average.
        return;
    }
    if (mode_ == PeakHold) {
        for (int i = 0; i < n; ++i) {
            sums[i] = std::max(sums[i], x[i]);
            x[i] = sums[i];
        }
        return;
    }
    // Keeps a running mean of squares: at count 2, a stored 9 and a new magnitude of 4 give 4.5 +
    // 8 = 12.5, so x becomes 3.54.
    const double keep = static_cast<double>(count_ - 1) / count_;
    const double weight = 1.0 / count_;
    for (int i = 0; i < n; ++i) {
        sums[i] = sums[i] * keep + x[i] * x[i] * weight;
        x[i] = std::sqrt(sums[i]);
    }
}

double SpectrumAverager::averageComplex(
    const double* packed, double scale, double* x, int zeroLines, double factor, SpectrumKernels::SideCopy& side,
    const SpectrumKernels::VectorPass& vectors)
{
    using SpectrumKernels::LineRule;
    SpectrumKernels::LinePass pass { packed, sums_.data(), x, scale, 1.0, 0.0, factor, length_, std::clamp(zeroLines, 0, length_) };
    LineRule rule = LineRule::Magnitude;
    if (!countMagnitude()) {
        // No average: the magnitudes as they are.
    } else if (mode_ == PeakHold) {
        rule = count_ == 1 ? LineRule::FirstPeak : LineRule::HoldPeak;
    } else if (count_ == 1) {
        rule = LineRule::FirstSquare;
    } else {
        rule = LineRule::AverageSquares;
        pass.keep = static_cast<double>(count_ - 1) / count_;
        // This rule adds up unscaled squares, so the scale enters squared: scale 0.5 at count 2
        // gives 0.125.
        pass.weight = scale * scale / count_;
    }
    return SpectrumKernels::chosen().lines(rule, pass, side, vectors);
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
    // Here the sums are undivided, so the mean is taken on the way out; exponential mode is
    // treated as linear.
    const double weight = 1.0 / count_;
    for (int i = 0; i < n; ++i) {
        sums[i] += x[i];
        x[i] = sums[i] * weight;
    }
}
