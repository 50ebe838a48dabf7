/*
 * Owns four filter chains, one per input channel, and hands processors bindings to the filtered
 * signals they ask for. After init, requests build stages or reuse them, and equal requests can
 * end up sharing one binding, cursor or octave bank. Each block then goes through processBlock
 * once, after which nextSample moves the one position that the cursors share. The objects handed
 * out belong to the bank and stay valid only until clear or the next init.
 */
#include "signal/filter/FilterBank.h"

#include <algorithm>

namespace {

void limitHighPass(float& cutoff, int32_t order, const HighPassLimits& limits)
{
    // Limits apply to single and double integration only; there a cutoff of 0 is raised to the
    // minimum, while for other orders it stays as requested.
    if (order != 1 && order != 2) {
        return;
    }
    const float minimum = order == 1 ? limits.minimumSingleIntegration : limits.minimumDoubleIntegration;
    if (cutoff < minimum) {
        cutoff = minimum;
    } else if (cutoff > limits.maximum) {
        cutoff = limits.maximum;
    }
}

} // namespace

void FilterBank::init(const DecodedBlock& block, int32_t sampleRate, const IntegrationFactors& integrationFactors,
    int32_t triggerMode, int32_t triggerParameter, const FilterEnvironment& environment)
{
    clear();
    freeRun_ = triggerMode == 0;
    pretrigger_ = triggerMode != 0 ? triggerParameter : 0;
    // Modes 0 to 2 leave this false; it makes settingWhenUntriggered answer 0.
    rearmTrigger_ = triggerMode < 0 || triggerMode > 2;
    const uint32_t length = block.N > 0 ? static_cast<uint32_t>(block.N) : 0;
    input_ = { length, block.trigger, block.pulses, block.pulseSeen, block.speed, block.dc };
    // Only the address is kept, so the block must outlive the bank's use of it.
    block_ = &block;
    environment_ = environment;
    for (uint8_t channel = 0; channel < 4; ++channel) {
        auto chain = std::make_unique<FilterChain>();
        chain->init(sampleRate, channel, block.samples[channel], length, integrationFactors, environment_);
        chains_.push_back(std::move(chain));
    }
    markers_.init(block.trigger, block.pulses, length);
}

void FilterBank::clear()
{
    // Groups, bindings and octave banks refer to stages or outputs that the chains own, so they
    // are all dropped together with the chains.
    sectionGroups_.clear();
    chains_.clear();
    bindings_.clear();
    cursors_.clear();
    octaveBanks_.clear();
    dcValues_.reset();
    input_ = {};
    block_ = nullptr;
    streamFormat_ = nullptr;
    blockHead_ = nullptr;
    position_ = 0;
}

void FilterBank::setStream(const k6200::RecordFormat& format, const uint8_t* blockHead)
{
    streamFormat_ = &format;
    blockHead_ = blockHead;
}

void FilterBank::applyHighPassLimits(FilterSpec& spec) const
{
    limitHighPass(spec.highPass, spec.integration, environment_.highPassLimits);
    limitHighPass(spec.envelopeHighPass, spec.envelopeIntegration, environment_.highPassLimits);
}

FilterChain* FilterBank::chainFor(uint8_t channel)
{
    return channel < chains_.size() ? chains_[channel].get() : nullptr;
}

ChainBinding* FilterBank::bind(const FilterStage& first, const FilterStage* second)
{
    const uint8_t* trigger = nullptr;
    const uint8_t* tacho = nullptr;
    markers_.streamsFor(first, trigger, tacho);
    // The marks are compared as well as the stages, so a binding is shared only when everything
    // its reader sees is the same.
    for (const auto& binding : bindings_) {
        if (binding->first == &first && binding->second == second && binding->triggerMarks == trigger
            && binding->tachoMarks == tacho) {
            return binding.get();
        }
    }
    // A cursor depends only on the raw and filtered lengths, so signals of equal length share one.
    auto cursor = std::find_if(cursors_.begin(), cursors_.end(), [&](const SampleCursor& existing) {
        return existing.rawLength() == input_.blockLength && existing.outputLength() == first.outputLength();
    });
    SampleCursor* chosen = nullptr;
    if (cursor != cursors_.end()) {
        chosen = &*cursor;
    } else {
        SampleCursor made;
        if (!made.init(input_.blockLength, first.outputLength(), &position_)) {
            return nullptr;
        }
        cursors_.push_back(made);
        chosen = &cursors_.back();
    }
    auto binding = std::make_unique<ChainBinding>();
    binding->outputLength = first.outputLength();
    binding->first = &first;
    binding->second = second;
    // The output addresses are read once, here, so a bound stage must not reallocate its output.
    binding->firstOutput = first.output();
    binding->secondOutput = second != nullptr ? second->output() : nullptr;
    binding->triggerMarks = trigger;
    binding->tachoMarks = tacho;
    binding->cursor = chosen;
    bindings_.push_back(std::move(binding));
    return bindings_.back().get();
}

// The high-pass limits are written back into the caller's specs, which therefore show the cutoffs
// really used. When a chain refuses, the binding is left as it was.
bool FilterBank::request(FilterSpec& specA, FilterSpec* specB, ChainBinding*& binding)
{
    applyHighPassLimits(specA);
    FilterChain* chainA = chainFor(specA.channel);
    const FilterStage* stageA = nullptr;
    if (chainA == nullptr || !chainA->request(specA, stageA)) {
        return false;
    }
    const FilterStage* stageB = nullptr;
    if (specB != nullptr) {
        FilterChain* chainB = chainFor(specB->channel);
        if (chainB == nullptr) {
            return false;
        }
        applyHighPassLimits(*specB);
        if (!chainB->request(*specB, stageB)) {
            return false;
        }
    }
    // A section made by a request that failed above is read by nobody until a later request
    // shares it, and that request regroups.
    regroupSections();
    binding = bind(*stageA, stageB);
    return binding != nullptr;
}

void FilterBank::regroupSections()
{
    sectionGroups_.clear();
    for (const auto& chain : chains_) {
        sectionGroups_.add(chain->sections());
    }
}

bool FilterBank::requestZoom(FilterSpec& spec, ChainBinding*& binding)
{
    FilterChain* chain = chainFor(spec.channel);
    const FilterStage* iStage = nullptr;
    const FilterStage* qStage = nullptr;
    if (chain == nullptr || !chain->requestZoom(spec, iStage, qStage)) {
        return false;
    }
    // Both parts travel in one binding, with the marks aligned to the first.
    binding = bind(*iStage, qStage);
    return binding != nullptr;
}

// Gets the filtered signal through request, then looks for a bank that already runs on the same
// output with the same parameters. On failure the bank is null, though the binding may already be
// set.
bool FilterBank::requestOctaves(
    FilterSpec& spec, const OctaveBankParams& params, ChainBinding*& binding, OctaveBank*& bank)
{
    bank = nullptr;
    if (!request(spec, nullptr, binding)) {
        return false;
    }
    for (const auto& existing : octaveBanks_) {
        if (existing->matches(binding->firstOutput, binding->outputLength, params)) {
            bank = existing.get();
            return true;
        }
    }
    auto made = std::make_unique<OctaveBank>();
    if (!made->init(binding->firstOutput, binding->outputLength, params)) {
        return false;
    }
    // A bank on the raw signal or one of its halvings reads its lower octaves from the chain's
    // halvings: the same filter on the same signal, run once.
    std::vector<const double*> halvings;
    // The chain cannot be null here, as the request above succeeded on the same channel.
    FilterChain* chain = chainFor(spec.channel);
    if (made->canShareHalvings() && chain->halvingsBelow(*binding->first, params.octaveCount, halvings)) {
        made->shareHalvings(std::move(halvings));
    }
    octaveBanks_.push_back(std::move(made));
    bank = octaveBanks_.back().get();
    return true;
}

// The order follows the data: resampling feeds the grouped sections, these feed the paths, and the
// octave banks come last because they read finished outputs.
void FilterBank::processBlock()
{
    position_ = 0;
    for (auto& chain : chains_) {
        chain->processResampling();
    }
    sectionGroups_.process();
    for (auto& chain : chains_) {
        chain->processPaths();
    }
    markers_.advance();
    const uint32_t length = input_.blockLength;
    if (freeRun_) {
        triggerSeen_ = true;
    } else {
        // Only a mark of exactly 1 counts as a trigger.
        triggerSeen_ = input_.trigger != nullptr
            && std::find(input_.trigger, input_.trigger + length, 1) != input_.trigger + length;
    }
    if (dcValues_) {
        dcValues_->triggerSeen = triggerSeen_ ? 1 : 0;
    }
    for (auto& bank : octaveBanks_) {
        bank->feed();
    }
    blockSpeed_ = 0.0;
    if (input_.speed != nullptr && length > 0) {
        uint32_t marked = 0;
        if (input_.pulses != nullptr) {
            // The speed is taken at the first pulse: pulses 0, 0, 1, 0 select speed[2]. A block
            // without pulses uses its first sample.
            while (marked < length && input_.pulses[marked] == 0) {
                ++marked;
            }
        }
        blockSpeed_ = input_.speed[marked < length ? marked : 0];
    }
}

bool FilterBank::nextSample(uint32_t step)
{
    // Moves by at least one sample, even for a step of 0, so a loop on this call ends. A step past
    // the end stops at the block length: from 1020 in a block of 1024, a step of 16 gives 1024 and
    // false.
    position_ = std::max(position_ + 1, std::min(position_ + step, input_.blockLength));
    return position_ < input_.blockLength;
}

float FilterBank::settlingTime() const
{
    float longest = 1.0f;
    for (const auto& chain : chains_) {
        longest = std::max(longest, chain->settlingTime());
    }
    for (const auto& bank : octaveBanks_) {
        longest = std::max(longest, bank->settlingTime());
    }
    return longest;
}

int32_t FilterBank::sourceRate() const
{
    return chains_.empty() ? 0 : chains_.front()->root().spec().rate;
}

bool FilterBank::dcValue(const uint8_t* channel, const double*& value, DcValues*& dcValues)
{
    if (channel == nullptr || *channel >= 4 || input_.dc == nullptr) {
        return false;
    }
    // Created at the first request and shared by later ones; from then on processBlock keeps its
    // trigger flag current.
    if (!dcValues_) {
        dcValues_ = std::make_unique<DcValues>();
        dcValues_->dc = input_.dc;
    }
    value = input_.dc + *channel;
    dcValues = dcValues_.get();
    return true;
}

// The setting counts only in modes 0 to 2 without a pretrigger. Mode 1 with parameter 5 gives 0,
// while mode 0 with parameter 5 gives the setting, because init ignores the parameter in free run.
uint8_t FilterBank::settingWhenUntriggered(const uint8_t* setting) const
{
    if (setting == nullptr || rearmTrigger_ || pretrigger_ != 0) {
        return 0;
    }
    return *setting;
}
