#pragma once

#include "core/measure/WindowParam.h"
#include "signal/fft/AlignedArray.h"
#include "signal/fft/RealFft.h"

#include <complex>
#include <cstdint>
#include <vector>

// Averaged auto and cross spectra of an input (excitation) and an output (response) signal, and
// from them the H1, H2 and Hv estimates of the frequency response with the coherence. Blocks of N
// samples, N the FFT length of the band step of the line count; lines 0 .. lines.
class FrequencyResponse {
public:
    // The estimate's arrays, lines() + 1 values each (phase in degrees).
    struct Estimate {
        double* real;
        double* imaginary;
        double* coherence;
        double* magnitude;
        double* phase;
    };

    // averages 0 counts as 1. False without averages or a line count, or for a line count beyond
    // the band table.
    bool init(const uint8_t* averages, const uint32_t* lineCount, const k6200::WindowParam& inputWindow,
        const k6200::WindowParam* outputWindow, double samplePeriod, int32_t windowOffset);
    void release();
    // A changed window record starts a new average with the next block.
    void updateWindows(const k6200::WindowParam& inputWindow, const k6200::WindowParam* outputWindow);
    // Blocks of length() samples.
    void add(const double* input, const double* output);
    // Each returns the blocks in the current average.
    int32_t h1(const Estimate& out) const;
    int32_t h2(const Estimate& out) const;
    int32_t hv(const Estimate& out) const;
    // RMS amplitude spectra of the blocks in the current average.
    void inputSpectrum(double* out) const;
    void outputSpectrum(double* out) const;

    int32_t lines() const { return lines_; }
    int32_t length() const { return length_; }
    int32_t averages() const { return averages_; }
    int32_t count() const { return count_; }

private:
    enum class Kind { H1, H2, Hv };
    int32_t estimate(Kind kind, const Estimate& out) const;
    void fillWindow(const k6200::WindowParam& record, std::vector<double>& window) const;

    int32_t lines_ = 0;
    int32_t length_ = 0;
    k6200::WindowParam inputCopy_;
    k6200::WindowParam outputCopy_;
    bool hasOutputWindow_ = false;
    double samplePeriod_ = 0.0;
    int32_t windowOffset_ = 0;
    RealFft fft_;
    AlignedArray work_;
    std::vector<double> inputWindow_;
    std::vector<double> outputWindow_;
    AlignedArray x_;
    AlignedArray y_;
    int32_t averages_ = 1;
    int32_t count_ = 0;
    std::vector<double> gxx_;
    std::vector<double> gyy_;
    std::vector<std::complex<double>> gxy_;
    std::vector<double> gxyMagnitude_;
};
