#pragma once

#include "core/measure/WindowParam.h"
#include "signal/fft/AlignedArray.h"
#include "signal/fft/RealFft.h"
#include "signal/fft/SpectrumAverager.h"

#include <cstdint>
#include <vector>

// The real cepstrum of an averaged amplitude spectrum: blocks of N samples are windowed and
// transformed, their magnitudes averaged (RMS), and the logarithm of the average transformed back
// into quefrency. N is the FFT length of the band step of the line count.
class Cepstrum {
public:
    // False, leaving no length, when the line count is missing or beyond the band table.
    bool init(const uint32_t* lineCount, const k6200::WindowParam& window, double samplePeriod, int32_t windowOffset,
        double windowScale, int32_t averages);
    void release();
    // A block of length() samples.
    void process(const double* x);
    // |cepstrum| of the first min(count, length()) quefrencies.
    void magnitude(double* out, int32_t count) const;

    int32_t length() const { return length_; }
    const SpectrumAverager& averager() const { return averager_; }

private:
    int32_t length_ = 0;
    RealFft fft_;
    std::vector<double> window_;
    double windowScale_ = 1.0;
    AlignedArray work_;
    AlignedArray spectrum_;
    std::vector<double> magnitudes_;
    AlignedArray cepstrum_;
    SpectrumAverager averager_;
};

// Makes every value fit for a logarithm: when the smallest of the n values is 0 or below, all are
// raised by the minimum's magnitude (only when it is negative) and by a further 0.0001.
void raiseForLogarithm(double* x, int n);
