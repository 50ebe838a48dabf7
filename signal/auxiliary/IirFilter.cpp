/*
 * Builds the DC blocker as one biquad with its second-order taps at zero and runs it in place.
 * init releases first, so it begins with cleared state.
 */
#include "signal/auxiliary/IirFilter.h"

double IirFilter::poleFor(double rate)
{
    if (rate <= 32768.0) {
        return 0.9999808254239848;
    }
    return rate <= 65536.0 ? 0.9999904126660344 : 0.9999968042117985;
}

int32_t IirFilter::init(double* buffer, int32_t length, double rate)
{
    release();
    buffer_ = buffer;
    length_ = length;
    // Feed-forward taps first, then feedback. The pole is negated because its term stands on the
    // output's side of the equation.
    const double taps[6] = { 1.0, -1.0, 0.0, 1.0, -poleFor(rate), 0.0 };
    ready_ = state_.setTaps(taps, 1);
    return ready_ ? 0 : -1;
}

void IirFilter::process()
{
    processBuffer(buffer_, length_);
}

void IirFilter::processBuffer(double* buffer, int32_t length)
{
    if (ready_ && buffer != nullptr && length > 0) {
        state_.process(buffer, buffer, static_cast<uint32_t>(length));
    }
}

void IirFilter::release()
{
    state_ = BiquadCascade();
    buffer_ = nullptr;
    length_ = 0;
    ready_ = false;
}
