#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

// Running statistics of a waveform: RMS, peak, peak-to-peak, crest factor, kurtosis, mean of
// |x|. Without values every statistic is 0.
class WaveformStatistics {
public:
    // With a positive count of periods the target is that many whole periods of
    // samplesPerPeriod = trunc(sampleRate / frequency) samples; else 4096 samples.
    void init(double sampleRate, double frequency, std::optional<int> periods);
    // Inline: an overall value adds every sample of the unit's full rate.
    void add(double x)
    {
        minimum_ = std::min(minimum_, x);
        maximum_ = std::max(maximum_, x);
        const double square = x * x;
        sumSquares_ += square;
        sumFourth_ += square * square;
        sumAbsolute_ += std::abs(x);
        ++count_;
    }
    // add for each of the values in turn, with the same sums to the last bit.
    void addRun(const double* values, uint32_t count)
    {
        double minimum = minimum_;
        double maximum = maximum_;
        double sumSquares = sumSquares_;
        double sumFourth = sumFourth_;
        double sumAbsolute = sumAbsolute_;
        for (uint32_t i = 0; i < count; ++i) {
            const double x = values[i];
            minimum = std::min(minimum, x);
            maximum = std::max(maximum, x);
            const double square = x * x;
            sumSquares += square;
            sumFourth += square * square;
            sumAbsolute += std::abs(x);
        }
        minimum_ = minimum;
        maximum_ = maximum;
        sumSquares_ = sumSquares;
        sumFourth_ = sumFourth;
        sumAbsolute_ = sumAbsolute;
        count_ += count;
    }
    // Replaces the state by the statistics of one block.
    void setBlock(const double* block, int count);
    // No values again; the target stays.
    void reset();

    double rms() const;
    double peakToPeak() const;
    double peak() const;
    double crestFactor() const;
    double kurtosis() const;
    double meanAbsolute() const;

    uint32_t count() const { return count_; }
    int targetCount() const { return targetCount_; }
    int samplesPerPeriod() const { return samplesPerPeriod_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }

private:
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    double sumSquares_ = 0.0;
    double sumFourth_ = 0.0;
    double sumAbsolute_ = 0.0;
    uint32_t count_ = 0;
    int targetCount_ = 4096;
    int samplesPerPeriod_ = 0;
};
