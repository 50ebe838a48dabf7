/*
 * Chains halving stages through buffers allocated once: init points each stage at the output of
 * the one before, and process runs them in that order. The stages hold raw pointers into each
 * other's vectors, so all stages exist before the first pointer is taken, and each output has its
 * final size by then.
 */
#include "signal/auxiliary/StagedDecimator.h"

#include <algorithm>

void StagedDecimator::init(const double* source, int32_t length, int32_t stages)
{
    release();
    output_ = source;
    outputLength_ = std::max(length, 0);
    stages_ = std::vector<Stage>(static_cast<size_t>(std::max(stages, 0)));
    for (Stage& stage : stages_) {
        stage.source = output_;
        stage.length = outputLength_;
        stage.outputLength = stage.length / 2;
        stage.fir.init(static_cast<uint32_t>(stage.length), AntiAliasFir::Use::decimate);
        // An odd length keeps one sample more on every second call.
        stage.output.assign(static_cast<size_t>((stage.length + 1) / 2), 0.0);
        output_ = stage.output.data();
        outputLength_ = stage.outputLength;
    }
}

void StagedDecimator::process()
{
    for (Stage& stage : stages_) {
        stage.fir.decimate(stage.source, stage.output.data(), static_cast<uint32_t>(stage.length), stage.phase);
    }
}

void StagedDecimator::release()
{
    stages_.clear();
    output_ = nullptr;
    outputLength_ = 0;
}
