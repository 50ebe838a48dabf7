/*
 * Computes a cepstrum with two forward transforms. init() fixes the length N and the window; each
 * process() call adds a block's magnitudes to the running average and derives the cepstrum of that
 * average anew, and magnitude() reads the latest result. Until init() succeeds the length is 0,
 * which makes process() and magnitude() do nothing.
 */
#include "signal/fft/Cepstrum.h"

#include "core/util/BandTable.h"

#include <algorithm>
#include <cmath>

bool Cepstrum::init(const uint32_t* lineCount, const k6200::WindowParam& window, double samplePeriod,
    int32_t windowOffset, double windowScale, int32_t averages)
{
    release();
    int32_t length = 0;
    if (lineCount == nullptr || !findBandStep(*lineCount, nullptr, &length) || length < 4) {
        return false;
    }
    length_ = length;
    fft_.setLength(length_);
    // The mirroring and indexing below rely on exactly N points, so a length the transform would
    // shorten, or has no plan for, is refused.
    if (fft_.transformLength() != length_) {
        release();
        return false;
    }
    work_.resize(static_cast<size_t>(length_));
    spectrum_.resize(static_cast<size_t>(length_) + 2);
    cepstrum_.resize(static_cast<size_t>(length_) + 2);
    magnitudes_.assign(static_cast<size_t>(length_), 0.0);
    windowScale_ = windowScale;
    if (window.type != k6200::WindowRectangular) {
        window_.assign(static_cast<size_t>(length_), 0.0);
        window.fill(window_.data(), length_, samplePeriod, windowOffset);
        // The scale is folded into the coefficients once, so process() needs a single
        // multiplication per sample; the rectangular case keeps no coefficients and applies the
        // scale directly.
        for (double& w : window_) {
            w *= windowScale;
        }
    }
    // Half the spectrum and the line at N / 2: the other half mirrors it.
    averager_.init(length_ / 2 + 1, std::max(averages, 1), SpectrumAverager::Linear, false);
    return true;
}

void Cepstrum::release()
{
    length_ = 0;
    window_ = {};
    work_.clear();
    spectrum_.clear();
    cepstrum_.clear();
    magnitudes_ = {};
    averager_.init(0, 1, SpectrumAverager::Linear, false);
}

void Cepstrum::process(const double* x)
{
    if (length_ == 0) {
        return;
    }
    const int32_t n = length_;
    const int32_t half = n / 2;
    double* w = work_.data();
    if (!window_.empty()) {
        for (int32_t i = 0; i < n; ++i) {
            w[i] = x[i] * window_[i];
        }
    } else {
        for (int32_t i = 0; i < n; ++i) {
            w[i] = x[i] * windowScale_;
        }
    }
    fft_.forward(w, spectrum_.data(), n);
    for (int32_t i = 0; i <= half; ++i) {
        magnitudes_[i] = std::hypot(spectrum_[2 * i], spectrum_[2 * i + 1]);
    }
    averager_.averageMagnitude(magnitudes_.data());
    // A silent block gives magnitudes of 0, whose logarithm would be minus infinity.
    raiseForLogarithm(magnitudes_.data(), half + 1);
    // The log spectrum of a real signal is real and even: its inverse transform is the forward
    // one (divided by N as well), and only the magnitudes are kept.
    for (int32_t i = 0; i <= half; ++i) {
        w[i] = std::log10(magnitudes_[i]);
    }
    for (int32_t i = half + 1; i < n; ++i) {
        w[i] = w[n - i];
    }
    fft_.forward(w, cepstrum_.data(), n);
    // Quefrency 0 holds the mean of the log spectrum, which reflects overall level; its
    // neighbour's value takes its place.
    cepstrum_[0] = cepstrum_[2];
    cepstrum_[1] = cepstrum_[3];
}

void Cepstrum::magnitude(double* out, int32_t count) const
{
    const int32_t n = std::min(count, length_);
    for (int32_t i = 0; i < n; ++i) {
        // The upper half mirrors the lower, as only N / 2 + 1 values are stored: for N = 8, i = 6
        // reads k = 2.
        const int32_t k = i <= length_ / 2 ? i : length_ - i;
        out[i] = std::hypot(cepstrum_[2 * k], cepstrum_[2 * k + 1]);
    }
}

void raiseForLogarithm(double* x, int n)
{
    if (n <= 0) {
        return;
    }
    const double minimum = *std::min_element(x, x + n);
    if (minimum > 0.0) {
        return;
    }
    // A minimum of -2 raises everything by 2.0001, a minimum of 0 by 0.0001; either way the
    // smallest value ends near 0.0001.
    const double raise = (minimum < 0.0 ? -minimum : 0.0) + 0.0001;
    for (int i = 0; i < n; ++i) {
        x[i] += raise;
    }
}
