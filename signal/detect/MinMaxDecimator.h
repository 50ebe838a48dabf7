#pragma once

#include <cstdint>

// Reduces a signal to the smallest and largest value of every interval of rate / second rate
// samples, with the tacho and trigger marks that fell into the interval.
class MinMaxDecimator {
public:
    // False, reducing nothing, for a second rate of 0 or above the rate (no whole interval).
    bool init(double rate, double secondRate, double scale);
    // True when the value completes an interval: its extremes (scaled; exchanged by a negative
    // scale, so minimum <= maximum) and marks are then the outputs.
    bool add(double value, uint8_t tachoMark, uint8_t triggerMark);

    uint32_t intervalLength() const { return length_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    uint8_t tachoMark() const { return tachoMark_; }
    uint8_t triggerMark() const { return triggerMark_; }

private:
    uint32_t length_ = 0;
    uint32_t count_ = 0;
    double scale_ = 1.0;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    uint8_t tachoMark_ = 0;
    uint8_t triggerMark_ = 0;
};
