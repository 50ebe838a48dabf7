/*
 * Mixes one input signal with a cosine and a negated sine, then feeds the two products to separate
 * halving chains. The headers point straight into the product buffers, so these are sized before
 * the headers are set, and the chains start from finished headers.
 */
#include "signal/filter/HeterodyneStage.h"

#include "core/util/FrequencyRange.h"

#include <cmath>
#include <numbers>

void HeterodyneStage::init(const FilterStage& upstream, double centre)
{
    input_ = &upstream;
    const uint32_t length = upstream.outputLength();
    i_.assign(length, 0.0);
    q_.assign(length, 0.0);
    FilterSpec spec = upstream.spec();
    spec.heterodyne = 1;
    spec.centreFrequency = centre;
    spec.zoomRate = upstream.spec().activeRate();
    iHeader_.setHeader(&upstream, spec, upstream.decimationCount(), upstream.interpolationCount(), i_.data(), length);
    qHeader_.setHeader(&upstream, spec, upstream.decimationCount(), upstream.interpolationCount(), q_.data(), length);
    // A centre of 6400 at a rate of 65536 gives about 0.0977 cycles per sample.
    toneFrequency_ = centre / upstream.spec().activeRate();
    tonePhase_ = std::numbers::pi / 2.0;
    iChain_.init(iHeader_);
    qChain_.init(qHeader_);
}

void HeterodyneStage::process()
{
    const double* x = input_->output();
    const uint32_t length = static_cast<uint32_t>(i_.size());
    const double step = 2.0 * std::numbers::pi * toneFrequency_;
    // x * conj(e^{j(step n + phase)}) = x cos(theta) - j x sin(theta)
    for (uint32_t n = 0; n < length; ++n) {
        const double theta = tonePhase_ + step * n;
        i_[n] = x[n] * std::cos(theta);
        q_[n] = -x[n] * std::sin(theta);
    }
    // The next block goes on at the phase its first sample would have had; the wrap to one turn
    // keeps the angle small over long runs.
    tonePhase_ = std::fmod(tonePhase_ + step * length, 2.0 * std::numbers::pi);
    iChain_.process();
    qChain_.process();
}

const FilterStage& HeterodyneStage::iStageFor(int32_t rate)
{
    return iChain_.stageFor(k6200::decimationSteps(iHeader_.spec().activeRate(), rate));
}

const FilterStage& HeterodyneStage::qStageFor(int32_t rate)
{
    return qChain_.stageFor(k6200::decimationSteps(qHeader_.spec().activeRate(), rate));
}
