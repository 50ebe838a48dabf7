/*
 * Tracks the extremes and the combined marks of an interval, and scales them once when it is
 * complete.
 */
#include "signal/detect/MinMaxDecimator.h"

#include <algorithm>
#include <limits>
#include <utility>

bool MinMaxDecimator::init(double rate, double secondRate, double scale)
{
    count_ = 0;
    scale_ = scale;
    length_ = 0;
    // Written as negated comparisons so that NaN rates are rejected too.
    if (!(secondRate > 0.0) || !(rate >= secondRate)) {
        return false;
    }
    // The fraction is dropped: 1000 over 300 gives intervals of 3 samples.
    length_ = static_cast<uint32_t>(std::min(rate / secondRate, static_cast<double>(std::numeric_limits<uint32_t>::max())));
    return length_ >= 1;
}

bool MinMaxDecimator::add(double value, uint8_t tachoMark, uint8_t triggerMark)
{
    if (length_ == 0) {
        return false;
    }
    // The outputs of the last interval stay readable until this next value overwrites them.
    if (count_ == 0) {
        minimum_ = value;
        maximum_ = value;
        tachoMark_ = tachoMark;
        triggerMark_ = triggerMark;
    } else {
        minimum_ = std::min(minimum_, value);
        maximum_ = std::max(maximum_, value);
        tachoMark_ |= tachoMark;
        triggerMark_ |= triggerMark;
    }
    if (++count_ < length_) {
        return false;
    }
    minimum_ *= scale_;
    maximum_ *= scale_;
    // Extremes 1 and 3 scaled by -2 become -2 and -6, so they trade places.
    if (scale_ < 0.0) {
        std::swap(minimum_, maximum_);
    }
    count_ = 0;
    return true;
}
