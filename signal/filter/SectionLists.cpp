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
    return *lowPasses_.back();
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
    highPasses_.clear();
    lowPasses_.clear();
}
