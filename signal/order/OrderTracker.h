#pragma once

#include "signal/fft/AlignedArray.h"
#include "signal/fft/RealFft.h"

#include <cstdint>
#include <vector>

// Cuts a signal into shaft revolutions at its tacho marks (or at a fixed frequency), resamples
// every revolution to the same number of samples at equal shaft angles, allowing for a speed that
// changes within the revolution, and transforms the latest n revolutions: line L of the result is
// order L / n. Every buffer is allocated by init; the transform is re-planned only when the line
// count changes.
class OrderTracker {
public:
    enum Answer { Nothing = 0, NewSpectrum = 1, SpeedTooHigh = 2, SpeedTooLow = 3 };

    // Revolution buffers of all records together may not exceed this many bytes.
    static constexpr int64_t maximumBufferBytes = int64_t { 128 } << 20;
    static constexpr int32_t maximumRevolutionSamples = 655360;
    static constexpr int32_t maximumLines = 409600;

    // fixedFrequency > 0 cuts every rate / frequency samples without a tacho; minimumSpeed (Hz)
    // sizes the revolution buffers. False, leaving the tracker unusable, for a rate, fmax,
    // revolution count or minimum speed that is not positive, or for buffers above
    // maximumBufferBytes.
    bool init(double rate, double fmax, int32_t revolutions, double scale, double fixedFrequency, double minimumSpeed);
    void reset();
    // One sample; the sample that carries a cut is the first of the new revolution.
    Answer addSample(double x, bool tachoMark, bool triggerMark);

    // Mean revolution frequency (Hz) of the last result.
    double speed() const { return meanFrequency_; }
    // Line L of the last result (order L / n); the no-value marker above the highest valid line.
    double lineRe(int32_t line) const;
    double lineIm(int32_t line) const;

    bool ready() const { return !records_.empty(); }
    int32_t minimumSamples() const { return minimumSamples_; }
    int32_t maximumSamples() const { return maximumSamples_; }
    int32_t fixedLength() const { return fixedLength_; }
    int32_t lines() const { return lines_; }
    int32_t highestValidLine() const { return highestValidLine_; }
    int32_t fftLength() const { return fftLength_; }
    int32_t samplesPerRevolution() const { return samplesPerRevolution_; }

private:
    struct Record {
        std::vector<double> samples;
        int32_t count = 0;
        double frequency = 0.0;
    };

    void stop(bool refillBudget);
    Answer computeResult();
    void resample(int32_t record, double* out) const;

    double rate_ = 0.0;
    double fmax_ = 0.0;
    int32_t revolutions_ = 0;
    bool fixedCut_ = false;
    int32_t fixedLength_ = 0;
    int32_t waiting_ = 0;
    int32_t shortBudget_ = 0;
    int32_t halfSecond_ = 0;
    int32_t maximumSamples_ = 0;
    int32_t minimumSamples_ = 0;
    int32_t current_ = -1;
    std::vector<Record> records_;
    int32_t lines_ = 0;
    int32_t highestValidLine_ = -1;
    int32_t fftLength_ = 0;
    int32_t samplesPerRevolution_ = 0;
    RealFft fft_;
    double scale_ = 1.0;
    AlignedArray resampled_;
    AlignedArray spectrum_;
    double meanFrequency_ = 0.0;
};
