/*
 * Creates filter sections on request and hands back the stage to read next: a new or reused
 * section, the input itself, or null. Both request methods search their list first and pass a
 * fresh design through kept(), which decides whether the section is stored. The lists own the
 * sections, so clear() ends the life of the sections handed out before.
 */
#include "signal/filter/SectionLists.h"

#include <algorithm>

namespace {

const FilterStage* kept(
    SectionLists::Sections& list, std::unique_ptr<IirSection> section, bool designed, const FilterStage& input)
{
    if (!designed) {
        return section->lacksCoefficients() ? nullptr : &input;
    }
    list.push_back(std::move(section));
    // The pointer stays valid as the list grows, because growth moves the owning pointers and not
    // the sections.
    return list.back().get();
}

} // namespace

const FilterStage* SectionLists::highPass(const FilterStage& input, float cutoff, int32_t order,
    const IntegrationFactors& factors, const FilterEnvironment& environment)
{
    if (cutoff == 0.0f) {
        return &input;
    }
    for (const auto& section : highPasses_) {
        if (section->upstream() == &input && section->spec().activeHighPass() == cutoff
            && section->spec().activeIntegration() == order) {
            return section.get();
        }
    }
    auto section = std::make_unique<IirSection>();
    const bool designed = section->designHighPass(input, cutoff, order, factors, environment);
    return kept(highPasses_, std::move(section), designed, input);
}

const FilterStage* SectionLists::lowPass(const FilterStage& input, float cutoff, const FilterEnvironment& environment)
{
    for (const auto& section : lowPasses_) {
        if (section->upstream() == &input && section->spec().activeLowPass() == cutoff) {
            return section.get();
        }
    }
    auto section = std::make_unique<IirSection>();
    const bool designed = section->designLowPass(input, cutoff, environment);
    return kept(lowPasses_, std::move(section), designed, input);
}

float SectionLists::settlingTime() const
{
    float longest = 0.0f;
    for (const auto& section : highPasses_) {
        const float cutoff = section->spec().activeHighPass();
        // Skipping 0 avoids a division by zero. Cutoffs of 0.5 and 2 give 6 and 1.5, so 6 is
        // returned.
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
