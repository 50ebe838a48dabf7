/*
 * Doubles the sampling rate of its input with an interpolating filter, giving two output samples
 * for each one read.
 */
#include "signal/filter/InterpolationStage.h"

bool InterpolationStage::init(const FilterStage& upstream)
{
    release();
    copyHeaderFrom(upstream);
    spec_.activeRate() *= 2;
    ++interpolationCount_;
    // Comes after the header copy, which would otherwise put the input's length back.
    allocateOutput(2 * upstream.outputLength());
    fir_.init(upstream.outputLength(), AntiAliasFir::Use::interpolate);
    phase_ = 0;
    ready_ = true;
    return true;
}

void InterpolationStage::process()
{
    if (ready_) {
        fir_.interpolate(upstream_->output(), ownOutput(), upstream_->outputLength(), phase_);
    }
}

void InterpolationStage::release()
{
    FilterStage::release();
    fir_.release();
    phase_ = 0;
}
