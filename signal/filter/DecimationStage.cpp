#include "signal/filter/DecimationStage.h"

#include "signal/filter/RateTable.h"

bool DecimationStage::init(const FilterStage& upstream)
{
    release();
    copyHeaderFrom(upstream);
    spec_.activeRate() /= 2;
    float range = 0.0f;
    if (FilterRates::rangeFromSamplingRate(spec_.activeRate(), range)) {
        spec_.activeLowPass() = range;
    }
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
