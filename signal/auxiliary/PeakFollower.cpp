/*
 * Jumps to a larger sample at once and otherwise shrinks the held peak by a constant factor per
 * sample, which init derives from the rate.
 */
#include "signal/auxiliary/PeakFollower.h"

#include <cmath>

void PeakFollower::init(double rate)
{
    peak_ = 0.0;
    decay_ = std::exp(-212.7659574468085 / rate);
}

double PeakFollower::update(double x)
{
    peak_ = x > peak_ ? x : peak_ * decay_;
    return peak_;
}

void PeakFollower::apply(double* values, int count)
{
    for (int i = 0; i < count; ++i) {
        values[i] = update(values[i]);
    }
}
