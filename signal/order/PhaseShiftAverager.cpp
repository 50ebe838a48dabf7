/*
 * Sums the powers of two channels and their complex cross product, and derives ratio, phase
 * difference and coherence from the sums on every add. A full average stays readable through count
 * until the next add, which clears it first.
 */
#include "signal/order/PhaseShiftAverager.h"

#include "core/util/NoValue.h"
#include "core/util/Polar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void PhaseShiftAverager::init(int32_t averages)
{
    averages_ = std::max(averages, 1);
    reset();
}

void PhaseShiftAverager::reset()
{
    count_ = 0;
    power1_ = 0.0;
    power2_ = 0.0;
    crossRe_ = 0.0;
    crossIm_ = 0.0;
}

void PhaseShiftAverager::add(double amplitude1, double phase1, double amplitude2, double phase2, double& ratio,
    double& difference, double& coherence)
{
    if (count_ >= averages_) {
        reset();
    }
    if (averages_ > 1) {
        constexpr double toRadians = std::numbers::pi / 180.0;
        const double re1 = amplitude1 * std::cos(phase1 * toRadians);
        const double im1 = amplitude1 * std::sin(phase1 * toRadians);
        const double re2 = amplitude2 * std::cos(phase2 * toRadians);
        const double im2 = amplitude2 * std::sin(phase2 * toRadians);
        power1_ += amplitude1 * amplitude1;
        power2_ += amplitude2 * amplitude2;
        // conj(v1) x v2
        crossRe_ += re1 * re2 + im1 * im2;
        crossIm_ += re1 * im2 - im1 * re2;
    }
    if (averages_ > 1 && count_ > 0) {
        const double g = std::hypot(crossRe_, crossIm_);
        if (power1_ == 0.0 || power2_ == 0.0 || g == 0.0) {
            ratio = difference = coherence = kNoValue;
        } else {
            // Dividing in two steps gives g squared over the product of the powers without forming
            // either. Amplitudes 1 and 2, once in phase and once 90 degrees apart, give powers 2
            // and 8 and g = 2.83: ratio 1.41, coherence 0.5.
            ratio = g / power1_;
            difference = phaseDegrees(crossRe_, crossIm_);
            coherence = (g / power1_) / (power2_ / g);
        }
    } else if (amplitude1 == 0.0) {
        // No reference amplitude: there is no ratio.
        ratio = difference = kNoValue;
        coherence = kNoValue;
    } else {
        ratio = amplitude2 / amplitude1;
        // This plain difference is not wrapped: phases 10 and 350 give 340.
        difference = phase2 - phase1;
        coherence = 1.0;
    }
    ++count_;
}
