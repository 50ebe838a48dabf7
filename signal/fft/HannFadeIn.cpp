/*
 * Scales a stream block by block with a rising Hann slope, position_ carrying the place in the
 * slope from one call to the next.
 */
#include "signal/fft/HannFadeIn.h"

#include <cmath>
#include <numbers>

void HannFadeIn::init(int n)
{
    position_ = 0;
    length_ = n;
    fullLength_ = 2 * n;
}

void HannFadeIn::apply(double* values, int count)
{
    const double step = 2.0 * std::numbers::pi / (fullLength_ - 1);
    for (int i = 0; i < count && position_ < length_; ++i, ++position_) {
        values[i] *= 0.5 * (1.0 - std::cos(step * position_));
    }
}
