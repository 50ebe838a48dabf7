#pragma once

#include "signal/filter/FilterEnvironment.h"
#include "signal/filter/IirSection.h"

#include <memory>
#include <vector>

// The high-pass and low-pass sections of a chain or an envelope path, each list in the order of
// creation. A request reuses a section with the same input and cutoff, else designs one. A section
// that is not wanted (a low-pass too near the Nyquist frequency, an integration order out of range)
// is dropped and the request goes on with the unfiltered input; one whose coefficient file is
// missing or damaged gives null, since a measurement filtered less than asked would look sound. The
// sections are filtered through SectionGroups.
class SectionLists {
public:
    const FilterStage* highPass(const FilterStage& input, float cutoff, int32_t order,
        const IntegrationFactors& factors, const FilterEnvironment& environment);
    const FilterStage* lowPass(const FilterStage& input, float cutoff, const FilterEnvironment& environment);
    // The largest 3 / cutoff over the high-pass sections; 0 without any.
    float settlingTime() const;
    void clear();

    using Sections = std::vector<std::unique_ptr<IirSection>>;
    const Sections& highPasses() const { return highPasses_; }
    const Sections& lowPasses() const { return lowPasses_; }

private:
    Sections highPasses_;
    Sections lowPasses_;
};
