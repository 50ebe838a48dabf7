/*
 * Builds one channel's tree of filter stages on demand and runs it block by block. A request walks
 * down from the raw block, looks in each branch for a stage that already reads the same input, and
 * adds one only when there is none. Stages refer to their inputs by address, so init has to come
 * before the requests, and the branches made here are held through pointers that survive a growing
 * vector.
 */
#include "signal/filter/FilterChain.h"

#include "core/util/FrequencyRange.h"

#include <algorithm>

void FilterChain::init(int32_t rate, uint8_t channel, const double* raw, uint32_t blockLength,
    const IntegrationFactors& factors, const FilterEnvironment& environment)
{
    // Drop the branches before the root and the halvings they read are set up again; stages handed
    // out from them earlier end here.
    heterodynes_.clear();
    envelopes_.clear();
    sections_.clear();
    interpolations_.clear();
    FilterSpec spec;
    spec.channel = channel;
    spec.rate = rate;
    spec.lowPass = static_cast<float>(rate);
    root_.setHeader(nullptr, spec, 0, 0, raw, blockLength);
    factors_ = factors;
    environment_ = &environment;
    decimation_.init(root_);
}

const FilterStage& FilterChain::decimated(int32_t rate)
{
    if (root_.spec().rate == rate) {
        return root_;
    }
    return decimation_.stageFor(k6200::decimationSteps(root_.spec().rate, rate));
}

const FilterStage& FilterChain::resampled(const FilterSpec& spec)
{
    // The working rate follows from the wanted band, not from spec.rate; the doublings then bring
    // the band-limited signal back up to spec.rate.
    const int32_t bandRate = k6200::samplingRateForFmax(spec.lowPass);
    const FilterStage& limited = decimated(bandRate);
    if (limited.spec().rate == spec.rate) {
        return limited;
    }
    auto existing = std::find_if(
        interpolations_.begin(), interpolations_.end(), [&](const auto& chain) { return &chain->base() == &limited; });
    if (existing == interpolations_.end()) {
        interpolations_.push_back(std::make_unique<InterpolationChain>());
        interpolations_.back()->init(limited);
        existing = interpolations_.end() - 1;
    }
    // The higher rate comes first, so the steps count doublings: from 16384 up to 65536 there are
    // two.
    return (*existing)->stageFor(k6200::decimationSteps(spec.rate, limited.spec().rate));
}

bool FilterChain::request(const FilterSpec& spec, const FilterStage*& stage)
{
    if (spec.channel != root_.spec().channel) {
        return false;
    }
    if (spec.resample) {
        stage = &resampled(spec);
        return true;
    }
    const FilterStage* current
        = sections_.highPass(decimated(spec.rate), spec.highPass, spec.integration, factors_, *environment_);
    // A cutoff at or above rate / 2.5 gets no section: at 65536 the bound is 26214.4, so 20000 is
    // filtered and 30000 passes as it is.
    if (current != nullptr && spec.lowPass != 0.0f && spec.lowPass < spec.rate / 2.5f) {
        current = sections_.lowPass(*current, spec.lowPass, *environment_);
    }
    if (current == nullptr) {
        return false;
    }
    if (spec.envelope) {
        // Only the input stage decides which path is shared; the envelope settings are left to the
        // path's own request.
        auto path = std::find_if(envelopes_.begin(), envelopes_.end(),
            [&](const auto& envelope) { return envelope->upstream() == current; });
        if (path == envelopes_.end()) {
            envelopes_.push_back(std::make_unique<EnvelopePath>());
            envelopes_.back()->init(*current, factors_);
            path = envelopes_.end() - 1;
        }
        current = (*path)->request(spec, *environment_);
    }
    // An envelope path that yields nothing puts null in stage, whereas the earlier failures leave
    // the caller's pointer untouched.
    stage = current;
    return current != nullptr;
}

bool FilterChain::halvingsBelow(const FilterStage& stage, int32_t count, std::vector<const double*>& outputs)
{
    // For a stage two halvings down, a count of 3 gives the outputs at steps 3, 4 and 5.
    const int32_t steps = decimation_.stepsTo(stage);
    if (steps < 0) {
        return false;
    }
    outputs.clear();
    for (int32_t k = 1; k <= count; ++k) {
        outputs.push_back(decimation_.stageFor(steps + k).output());
    }
    return true;
}

bool FilterChain::requestZoom(const FilterSpec& spec, const FilterStage*& iStage, const FilterStage*& qStage)
{
    if (spec.channel != root_.spec().channel || !spec.heterodyne) {
        return false;
    }
    const FilterStage& input = decimated(spec.rate);
    // The zoom rate is not compared, so bands with the same input and exactly equal centre share
    // one mixer and differ only in their halvings.
    auto stage = std::find_if(heterodynes_.begin(), heterodynes_.end(), [&](const auto& heterodyne) {
        return &heterodyne->input() == &input && heterodyne->centre() == spec.centreFrequency;
    });
    if (stage == heterodynes_.end()) {
        heterodynes_.push_back(std::make_unique<HeterodyneStage>());
        heterodynes_.back()->init(input, spec.centreFrequency);
        stage = heterodynes_.end() - 1;
    }
    iStage = &(*stage)->iStageFor(spec.zoomRate);
    qStage = &(*stage)->qStageFor(spec.zoomRate);
    return true;
}

void FilterChain::processResampling()
{
    decimation_.process();
    for (auto& chain : interpolations_) {
        chain->process();
    }
}

void FilterChain::processPaths()
{
    for (auto& envelope : envelopes_) {
        envelope->process();
    }
    for (auto& heterodyne : heterodynes_) {
        heterodyne->process();
    }
}

float FilterChain::settlingTime() const
{
    float longest = sections_.settlingTime();
    for (const auto& envelope : envelopes_) {
        longest = std::max(longest, envelope->settlingTime());
    }
    return longest;
}
