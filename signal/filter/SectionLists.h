#pragma once

#include "signal/filter/FilterEnvironment.h"
#include "signal/filter/IirSection.h"

#include <array>
#include <memory>
#include <vector>

// The high-pass and low-pass sections of a chain or an envelope path, each list in the order of
// creation. A request reuses a section with the same input and cutoff, else designs one; a section
// that cannot be designed is dropped and the request goes on with the unfiltered input.
// Sections of a list with blocks of equal length are filtered side by side, up to four at once.
class SectionLists {
public:
    const FilterStage& highPass(const FilterStage& input, float cutoff, int32_t order,
        const IntegrationFactors& factors, const FilterEnvironment& environment);
    const FilterStage& lowPass(const FilterStage& input, float cutoff, const FilterEnvironment& environment);
    // High-pass sections first: a low-pass section may read a high-pass one, never the reverse.
    void process();
    // The largest 3 / cutoff over the high-pass sections; 0 without any.
    float settlingTime() const;
    void clear();

private:
    struct Group {
        std::array<IirSection*, BiquadCascade::maxLanes> members {};
        int count = 0;
    };
    using Sections = std::vector<std::unique_ptr<IirSection>>;
    static void addToGroups(std::vector<Group>& groups, IirSection& section);
    static void processGroups(const std::vector<Group>& groups);

    Sections highPasses_;
    Sections lowPasses_;
    std::vector<Group> highPassGroups_;
    std::vector<Group> lowPassGroups_;
};
