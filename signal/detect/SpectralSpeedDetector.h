#pragma once

#include <vector>

#include "core/settings/ModuleSettings.h"
#include "signal/detect/SpectrumPeakFinder.h"
#include "signal/fft/FftWindow.h"
#include "signal/fft/RealFft.h"

// Finds a machine's speed without a tacho: the strongest spectral line within a tolerance around
// the expected speed. Blocks are gathered into one FFT window; a full window gives a new speed,
// in between the last one stands. Everything is allocated at construction.
class SpectralSpeedDetector {
public:
    SpectralSpeedDetector(const SpeedCheckSettings& settings, int sampleRate, int channel);

    // Takes what fits of the block into the window (the rest is dropped); the speed in Hz, 0 while
    // no clear peak lies in the range.
    double addBlock(const double* samples, int count);
    void reset();

    int windowLength() const { return length_; }
    int channel() const { return channel_; }
    // The lines searched, both included.
    int firstLine() const { return first_; }
    int lastLine() const { return last_; }

private:
    double lastSpeed_ = 0.0;
    SpeedCheckSettings settings_;
    int fill_ = 0;
    int length_ = 0;
    std::vector<double> samples_;
    int lineCount_ = 0;
    std::vector<double> spectrum_;
    RealFft fft_;
    FftWindow window_;
    SpectrumPeakFinder peaks_;
    int channel_ = 0;
    int first_ = 0;
    int last_ = -1;
};
