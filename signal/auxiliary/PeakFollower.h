#pragma once

// The positive peaks of a signal with a 4.7 ms decay: each sample is replaced by the peak so far,
// which falls exponentially until the signal rises above it again.
class PeakFollower {
public:
    void init(double rate);
    double update(double x);
    void apply(double* values, int count);
    double decay() const { return decay_; }

private:
    double peak_ = 0.0;
    double decay_ = 0.0;
};
