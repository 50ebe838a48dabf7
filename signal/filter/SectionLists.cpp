#include "signal/filter/SectionLists.h"

#include <algorithm>

const FilterStage& SectionLists::highPass(const FilterStage& input, float cutoff, int32_t order,
    const IntegrationFactors& factors, const FilterEnvironment& environment)
{
    if (cutoff == 0.0f) {
        return input;
    }
    for (const auto& section : highPasses_) {
        if (section->upstream() == &input && section->spec().activeHighPass() == cutoff
            && section->spec().activeIntegration() == order) {
            return *section;
        }
    }
    auto section = std::make_unique<IirSection>();
    if (!section->designHighPass(input, cutoff, order, factors, environment)) {
        return input;
    }
    highPasses_.push_back(std::move(section));
    addToGroups(highPassGroups_, *highPasses_.back());
    return *highPasses_.back();
}

const FilterStage& SectionLists::lowPass(const FilterStage& input, float cutoff, const FilterEnvironment& environment)
{
    for (const auto& section : lowPasses_) {
        if (section->upstream() == &input && section->spec().activeLowPass() == cutoff) {
            return *section;
        }
    }
    auto section = std::make_unique<IirSection>();
    if (!section->designLowPass(input, cutoff, environment)) {
        return input;
    }
    lowPasses_.push_back(std::move(section));
    addToGroups(lowPassGroups_, *lowPasses_.back());
    return *lowPasses_.back();
}

// A high-pass section reads a stage outside the lists and a low-pass section a high-pass section
// or such a stage, never one of its own list: the members of a group never feed each other.
void SectionLists::addToGroups(std::vector<Group>& groups, IirSection& section)
{
    for (Group& group : groups) {
        if (group.count < BiquadCascade::maxLanes && group.members[0]->outputLength() == section.outputLength()) {
            group.members[group.count++] = &section;
            return;
        }
    }
    groups.push_back({});
    groups.back().members[0] = &section;
    groups.back().count = 1;
}

void SectionLists::processGroups(const std::vector<Group>& groups)
{
    for (const Group& group : groups) {
        if (group.count == 1) {
            group.members[0]->process();
            continue;
        }
        std::array<BiquadCascade::Lane, BiquadCascade::maxLanes> lanes {};
        for (int l = 0; l < group.count; ++l) {
            lanes[l] = group.members[l]->lane();
        }
        BiquadCascade::processSideBySide(lanes.data(), group.count, group.members[0]->outputLength());
    }
}

void SectionLists::process()
{
    processGroups(highPassGroups_);
    processGroups(lowPassGroups_);
}

float SectionLists::settlingTime() const
{
    float longest = 0.0f;
    for (const auto& section : highPasses_) {
        const float cutoff = section->spec().activeHighPass();
        if (cutoff != 0.0f) {
            longest = std::max(longest, 3.0f / cutoff);
        }
    }
    return longest;
}

void SectionLists::clear()
{
    highPassGroups_.clear();
    lowPassGroups_.clear();
    highPasses_.clear();
    lowPasses_.clear();
}
