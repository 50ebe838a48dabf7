/*
 * Keeps up to five optional filter stages and runs a block of samples through them in place.
 * configure() compares the new settings with those applied last and drops just the stages they
 * affect, then creates the wanted ones that are missing; an untouched stage carries on with its
 * state. apply() uses whatever stages exist.
 */
#include "device/calibration/KpFilterChain.h"

void KpFilterChain::configure(const CalibProcedureConfig::Filters& filters, int32_t order, int32_t rate, double c, double d)
{
    if (rate == rate_) {
        if (filters.useDcCanceler != applied_.useDcCanceler) {
            dc_.reset();
        }
        if (filters.useFir != applied_.useFir) {
            fir_.reset();
        }
        if (filters.hp != applied_.hp || order != order_) {
            highPass_.reset();
        }
        if (filters.lp != applied_.lp) {
            lowPass_.reset();
        }
        if (filters.useEnvelope != applied_.useEnvelope) {
            follower_.reset();
        }
    } else {
        dc_.reset();
        fir_.reset();
        highPass_.reset();
        lowPass_.reset();
        follower_.reset();
    }
    if (c != c_ || d != d_) {
        highPass_.reset();
    }
    // An integrating filter needs a high-pass: 1 Hz unless one is asked for.
    const double highPassFrequency = order > 0 && filters.hp == 0.0 ? 1.0 : filters.hp;

    if (filters.useDcCanceler && !dc_) {
        // Bound to no buffer: the chain hands it each block.
        dc_.emplace().init(nullptr, 0, rate);
    }
    if (filters.useFir && !fir_) {
        fir_.emplace().init();
    }
    // Order 1 with hp 0 gets a high-pass at 1 Hz; order 0 with hp 0 gets none.
    if (highPassFrequency > 0.0 && !highPass_) {
        highPass_.emplace().designHighPass(rate, highPassFrequency, order, c, d);
    }
    if (filters.lp > 0.0 && !lowPass_) {
        lowPass_.emplace().designLowPass(rate, filters.lp);
    }
    if (filters.useEnvelope && !follower_) {
        follower_.emplace().init(rate);
    }
    // Stored last, because the comparisons above need the previous values.
    applied_ = filters;
    order_ = order;
    rate_ = rate;
    c_ = c;
    d_ = d;
}

void KpFilterChain::apply(double* x, int32_t n)
{
    if (dc_) {
        dc_->processBuffer(x, n);
    }
    if (fir_) {
        fir_->filterInPlace(x, n);
    }
    if (highPass_) {
        highPass_->processInPlace(x, n);
    }
    if (lowPass_) {
        lowPass_->processInPlace(x, n);
    }
    // Comes last, so the envelope is that of the filtered signal.
    if (follower_) {
        follower_->apply(x, n);
    }
}
