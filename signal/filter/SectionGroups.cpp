#include "signal/filter/SectionGroups.h"

#include "signal/filter/SectionLists.h"

void SectionGroups::add(const SectionLists& lists)
{
    for (const auto& section : lists.highPasses()) {
        addToGroups(highPassGroups_, *section);
    }
    for (const auto& section : lists.lowPasses()) {
        addToGroups(lowPassGroups_, *section);
    }
}

void SectionGroups::addToGroups(std::vector<Group>& groups, IirSection& section)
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

void SectionGroups::processGroups(const std::vector<Group>& groups)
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

void SectionGroups::process() const
{
    processGroups(highPassGroups_);
    processGroups(lowPassGroups_);
}

void SectionGroups::clear()
{
    highPassGroups_.clear();
    lowPassGroups_.clear();
}
