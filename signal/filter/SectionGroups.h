#pragma once

#include "signal/filter/IirSection.h"

#include <array>
#include <vector>

class SectionLists;

// The order in which high-pass and low-pass sections are filtered: every high-pass section before
// every low-pass one, and sections with blocks of equal length side by side, up to four at once.
// A high-pass section reads a stage outside the lists and a low-pass section a high-pass section
// or such a stage, so the members of a group never feed each other. Lists of several channels can
// be added, so the same sections of all channels run together.
class SectionGroups {
public:
    // The lists' sections must outlive the groups or the next clear().
    void add(const SectionLists& lists);
    void process() const;
    void clear();

private:
    struct Group {
        std::array<IirSection*, BiquadCascade::maxLanes> members {};
        int count = 0;
    };
    static void addToGroups(std::vector<Group>& groups, IirSection& section);
    static void processGroups(const std::vector<Group>& groups);

    std::vector<Group> highPassGroups_;
    std::vector<Group> lowPassGroups_;
};
