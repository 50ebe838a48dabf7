#pragma once

#include "signal/filter/IirSection.h"

#include <array>
#include <utility>
#include <vector>

class SectionLists;

// The order in which high-pass and low-pass sections are filtered: every high-pass section before
// every low-pass one, and sections with blocks of equal length side by side, up to four at once.
// A high-pass section reads a stage outside the lists and a low-pass section a high-pass section
// or such a stage, so the members of a group never feed each other. Lists of several channels can
// be added, so the same sections of all channels run together. A low-pass group runs in one pass
// with a high-pass group of the same block length (BiquadCascade::processInTiers); high-pass groups
// without such a partner run before and low-pass ones after those passes.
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
        bool paired = false;
        uint32_t length() const { return members[0]->outputLength(); }
        void lanes(std::array<BiquadCascade::Lane, BiquadCascade::maxLanes>& into) const;
    };
    static void addToGroups(std::vector<Group>& groups, IirSection& section);
    // The groups without a partner, each on its own.
    static void processUnpaired(const std::vector<Group>& groups);
    void pairGroups();
    // The index of the high-pass group whose sections the low-pass group reads, noSource when
    // it reads none, severalSources when it reads more than one group.
    static constexpr int noSource = -1;
    static constexpr int severalSources = -2;
    int sourceGroup(const Group& lowPass) const;

    std::vector<Group> highPassGroups_;
    std::vector<Group> lowPassGroups_;
    // Indices of a high-pass and a low-pass group run in one pass.
    std::vector<std::pair<size_t, size_t>> pairs_;
};
