/*
 * Returns the average so far at every add, not just after the last result. A caller runs init,
 * adds each index once per result and then calls next, which moves on the result number that all
 * indexes share. The sums are not cleared between averages: the first result of an average
 * overwrites them.
 */
#include "signal/order/VectorAverager.h"

#include "core/util/NoValue.h"
#include "core/util/Polar.h"

#include <algorithm>
#include <cmath>

void VectorAverager::init(uint32_t count, int32_t averages, double stabilityThreshold, const uint32_t* peakMode)
{
    count_ = count;
    averages_ = std::max(averages, 1);
    threshold_ = stabilityThreshold;
    peakMode_ = peakMode;
    current_ = 1;
    power_.assign(count, 0.0);
    amplitudeSum_.assign(count, 0.0);
    realSum_.assign(count, 0.0);
    imagSum_.assign(count, 0.0);
}

void VectorAverager::release()
{
    count_ = 0;
    power_ = {};
    amplitudeSum_ = {};
    realSum_ = {};
    imagSum_ = {};
}

void VectorAverager::add(uint32_t index, double re, double im, double& amplitude, double& phase)
{
    if (index >= count_) {
        return;
    }
    const bool absent = isNoValue(re) || isNoValue(im);
    // Overwriting here is why next and restart need only change current_. An absent value marks
    // power_ alone, which is enough for the test further down to keep the index out until the
    // average starts again.
    if (current_ == 1) {
        if (absent) {
            power_[index] = kNoValue;
            amplitude = kNoValue;
            phase = kNoValue;
            return;
        }
        realSum_[index] = re;
        imagSum_[index] = im;
        power_[index] = re * re + im * im;
        amplitudeSum_[index] = std::sqrt(power_[index]);
        amplitude = amplitudeSum_[index];
        phase = phaseDegrees(re, im);
        return;
    }
    if (absent) {
        power_[index] = kNoValue;
        amplitudeSum_[index] = kNoValue;
    }
    if (isNoValue(power_[index]) || isNoValue(amplitudeSum_[index])) {
        amplitude = kNoValue;
        phase = kNoValue;
        return;
    }
    realSum_[index] += re;
    imagSum_[index] += im;
    const double power = re * re + im * im;
    if (peakHold()) {
        power_[index] = std::max(power_[index], power);
        amplitude = std::sqrt(power_[index]);
    } else {
        power_[index] += power;
        // RMS of the amplitudes so far: 3 and then 1 give sqrt(10 / 2) = 2.236.
        amplitude = std::sqrt(power_[index] / current_);
    }
    amplitudeSum_[index] += std::sqrt(power);
    const double vector = std::hypot(realSum_[index], imagSum_[index]);
    // The ratio is 1 when the vectors share one direction and 0 when they cancel: 1 and then i
    // give 1.414 / 2 = 0.707. The first test keeps a sum of 0 from being divided by.
    if (amplitudeSum_[index] <= 0.0 || vector / amplitudeSum_[index] < threshold_) {
        phase = kNoValue;
    } else {
        phase = phaseDegrees(realSum_[index], imagSum_[index]);
    }
}

void VectorAverager::next()
{
    current_ = current_ >= averages_ ? 1 : current_ + 1;
}
