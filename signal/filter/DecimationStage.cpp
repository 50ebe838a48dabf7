/*
 * Sets up a stage at half its upstream's rate and length, and has the FIR fill its output block by
 * block. The rate is halved before the range lookup, so the low-pass belongs to the new rate.
 */
#include "signal/filter/DecimationStage.h"

#include "core/util/FrequencyRange.h"

bool DecimationStage::init(const FilterStage& upstream)
{
    release();
    copyHeaderFrom(upstream);
    spec_.activeRate() /= 2;
    const int32_t rate = spec_.activeRate();
    k6200::rangeFromSamplingRate(&rate, &spec_.activeLowPass(), nullptr);
    ++decimationCount_;
    allocateOutput(upstream.outputLength() / 2);
    fir_.init(upstream.outputLength(), AntiAliasFir::Use::decimate);
    phase_ = 0;
    ready_ = true;
    return true;
}

void DecimationStage::process()
{
    if (ready_) {
        fir_.decimate(upstream_->output(), ownOutput(), upstream_->outputLength(), phase_);
    }
}

void DecimationStage::release()
{
    FilterStage::release();
    fir_.release();
    phase_ = 0;
}
