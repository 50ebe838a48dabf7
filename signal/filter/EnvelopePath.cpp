/*
 * Follows the peaks of the upstream signal into its own output, then runs the halvings and filter
 * sections that requests have added behind it. The peak carries over between blocks, so blocks
 * must be processed in order.
 */
#include "signal/filter/EnvelopePath.h"

#include "core/util/FrequencyRange.h"

#include <cmath>

bool EnvelopePath::init(const FilterStage& upstream, const IntegrationFactors& factors)
{
    release();
    factors_ = factors;
    copyHeaderFrom(upstream);
    const int32_t rate = spec_.activeRate();
    spec_.envelope = 1;
    spec_.envelopeRate = rate;
    spec_.envelopeLowPass = static_cast<float>(rate);
    spec_.envelopeHighPass = 0.0f;
    spec_.envelopeIntegration = 0;
    allocateOutput(upstream.outputLength());
    decimation_.init(*this);
    peak_ = 0.0;
    // At 65536 Hz this is about 0.99676 per sample, so after 308 samples (4.7 ms) without a new
    // peak the output has fallen to about 37 %.
    decay_ = std::exp(-212.7659574468085 / rate); // 1 / 4.7 ms
    ready_ = true;
    return true;
}

void EnvelopePath::process()
{
    if (!ready_) {
        return;
    }
    const double* in = upstream_->output();
    double* out = ownOutput();
    double peak = peak_;
    for (uint32_t i = 0; i < outputLength_; ++i) {
        // With a decay of 0.5, inputs 4, 1, 3 give 4, 2, 3. As the peak starts at 0, the output
        // never goes negative.
        peak = in[i] >= peak ? in[i] : peak * decay_;
        out[i] = peak;
    }
    peak_ = peak;
    decimation_.process();
    sectionGroups_.process();
}

void EnvelopePath::release()
{
    FilterStage::release();
    sectionGroups_.clear();
    sections_.clear();
    decimation_.init(*this);
    peak_ = 0.0;
}

const FilterStage* EnvelopePath::request(const FilterSpec& spec, const FilterEnvironment& environment)
{
    const FilterStage* stage = this;
    if (spec.envelopeRate != spec_.envelopeRate) {
        stage = &decimation_.stageFor(k6200::decimationSteps(spec_.envelopeRate, spec.envelopeRate));
    }
    stage = sections_.highPass(*stage, spec.envelopeHighPass, spec.envelopeIntegration, factors_, environment);
    // A cutoff of 0 means no low-pass, and one at or above rate / 2.5 (3276.8 Hz at 8192 Hz) gets
    // no section either.
    if (stage != nullptr && spec.envelopeLowPass != 0.0f && spec.envelopeLowPass < spec.envelopeRate / 2.5f) {
        stage = sections_.lowPass(*stage, spec.envelopeLowPass, environment);
    }
    // The request may have added sections, so the groups are rebuilt before the next block.
    sectionGroups_.clear();
    sectionGroups_.add(sections_);
    return stage;
}
