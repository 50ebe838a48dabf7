/*
 * Gathers samples until an FFT window is full, then applies the Hann window, transforms, takes
 * magnitudes and searches the lines around the expected speed. samples_ serves twice, first for
 * the time signal and then for the magnitudes that peaks_ reads through a pointer set at
 * construction, so it must not be reallocated.
 */
#include "signal/detect/SpectralSpeedDetector.h"

#include <algorithm>
#include <cmath>

#include "signal/detect/PowerOfTwo.h"
#include "signal/fft/VectorKernels.h"

SpectralSpeedDetector::SpectralSpeedDetector(const SpeedCheckSettings& settings, int sampleRate, int channel)
    : settings_(settings)
    , channel_(channel)
{
    const double resolution = settings.resolutionHz > 0.0 ? settings.resolutionHz : 1.0;
    const auto wanted = static_cast<uint32_t>(std::clamp(std::trunc(sampleRate / resolution), 1.0, double(1u << 30)));
    // Rounding up to a power of two makes the lines at least as fine as wanted: 48000 samples
    // become 65536.
    length_ = static_cast<int>(pow2(ceilLog2(wanted)));
    samples_.assign(static_cast<size_t>(length_), 0.0);
    lineCount_ = length_ / 2 + 1;
    // Room for length_ / 2 + 1 complex lines of two doubles each.
    spectrum_.assign(static_cast<size_t>(length_) + 2, 0.0);
    fft_.setLength(length_);
    window_.setHann(length_);
    const double df = sampleRate > 0 ? double(sampleRate) / length_ : 0.0;
    const double tolerance = settings.expectedSpeedHz * settings.tolerancePercent / 100.0;
    // A range reaching beyond the spectrum is cut at its ends.
    if (df > 0.0) {
        first_ = static_cast<int>(std::clamp(std::trunc((settings.expectedSpeedHz - tolerance) / df), 0.0, double(lineCount_ - 1)));
        last_ = static_cast<int>(std::clamp(std::trunc((settings.expectedSpeedHz + tolerance) / df) + 1.0, 0.0, double(lineCount_ - 1)));
    }
    peaks_.init(samples_.data(), lineCount_, df, first_, last_);
}

double SpectralSpeedDetector::addBlock(const double* samples, int count)
{
    const int taken = std::min(count, length_ - fill_);
    if (taken > 0) {
        std::copy(samples, samples + taken, samples_.begin() + fill_);
        fill_ += taken;
    }
    if (fill_ == length_) {
        window_.applyInPlace(samples_.data(), length_);
        fft_.forward(samples_.data(), spectrum_.data(), length_);
        VectorKernels::magnitudes(spectrum_.data(), samples_.data(), lineCount_);
        // Must follow magnitudes, which fills the buffer searched here. A window without a clear
        // peak replaces the previous speed with 0.
        lastSpeed_ = peaks_.highestPeak();
        fill_ = 0;
    }
    return lastSpeed_;
}

void SpectralSpeedDetector::reset()
{
    fill_ = 0;
    lastSpeed_ = 0.0;
}
