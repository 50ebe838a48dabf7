/*
 * Sorts sections into groups of equal block length, matches low-pass groups with high-pass groups
 * and filters them so that a section's input is ready before it is read. Adding lists fills the
 * groups and then rebuilds the pairs, which process() runs between the unpaired high-pass and the
 * unpaired low-pass groups. Groups hold plain pointers to sections the lists own, and pairs hold
 * indices into the group vectors.
 */
#include "signal/filter/SectionGroups.h"

#include "signal/filter/SectionLists.h"

#include <algorithm>

void SectionGroups::add(const SectionLists& lists)
{
    for (const auto& section : lists.highPasses()) {
        addToGroups(highPassGroups_, *section);
    }
    for (const auto& section : lists.lowPasses()) {
        addToGroups(lowPassGroups_, *section);
    }
    // Groups may have gained members, and a new member may bring another source, so the pairs of
    // all lists added so far are found anew.
    pairGroups();
}

void SectionGroups::addToGroups(std::vector<Group>& groups, IirSection& section)
{
    for (Group& group : groups) {
        // The first group with room takes the section, so five sections of one length become a
        // group of four and a group of one.
        if (group.count < BiquadCascade::maxLanes && group.length() == section.outputLength()) {
            group.members[group.count++] = &section;
            return;
        }
    }
    // length() reads the first member, so a new group gets one at once.
    groups.push_back({});
    groups.back().members[0] = &section;
    groups.back().count = 1;
}

void SectionGroups::pairGroups()
{
    pairs_.clear();
    for (Group& group : highPassGroups_) {
        group.paired = false;
    }
    for (size_t low = 0; low < lowPassGroups_.size(); ++low) {
        Group& lowPass = lowPassGroups_[low];
        lowPass.paired = false;
        // A pair runs before the high-pass groups of the later pairs, so its low-pass sections
        // may read no high-pass group but its partner.
        const int source = sourceGroup(lowPass);
        if (source == severalSources) {
            continue;
        }
        for (size_t high = 0; high < highPassGroups_.size(); ++high) {
            Group& highPass = highPassGroups_[high];
            // A low-pass group with a source may pair with that group alone; one without a source
            // takes the first free group of its length.
            if (source != noSource && high != static_cast<size_t>(source)) {
                continue;
            }
            // A high-pass group joins one pair at most, otherwise its sections would be filtered
            // twice in a block.
            if (!highPass.paired && highPass.length() == lowPass.length()) {
                highPass.paired = true;
                lowPass.paired = true;
                pairs_.emplace_back(high, low);
                break;
            }
        }
    }
}

int SectionGroups::sourceGroup(const Group& lowPass) const
{
    int source = noSource;
    for (int m = 0; m < lowPass.count; ++m) {
        const FilterStage* input = lowPass.members[m]->upstream();
        for (size_t high = 0; high < highPassGroups_.size(); ++high) {
            const Group& highPass = highPassGroups_[high];
            const auto end = highPass.members.begin() + highPass.count;
            // The search ends at count, since the slots behind it are null and would match a null
            // input.
            if (std::find(highPass.members.begin(), end, input) == end) {
                continue;
            }
            if (source != noSource && source != static_cast<int>(high)) {
                return severalSources;
            }
            source = static_cast<int>(high);
        }
    }
    return source;
}

void SectionGroups::Group::lanes(std::array<BiquadCascade::Lane, BiquadCascade::maxLanes>& into) const
{
    for (int l = 0; l < count; ++l) {
        into[l] = members[l]->lane();
    }
}

void SectionGroups::processUnpaired(const std::vector<Group>& groups)
{
    for (const Group& group : groups) {
        if (group.paired) {
            continue;
        }
        if (group.count == 1) {
            group.members[0]->process();
            continue;
        }
        std::array<BiquadCascade::Lane, BiquadCascade::maxLanes> lanes {};
        group.lanes(lanes);
        BiquadCascade::processSideBySide(lanes.data(), group.count, group.length());
    }
}

void SectionGroups::process() const
{
    // A paired low-pass group reads its high-pass partner, an unpaired high-pass group or a stage
    // outside the lists; unpaired low-pass groups read any high-pass group.
    processUnpaired(highPassGroups_);
    for (const auto& [high, low] : pairs_) {
        const Group& highPass = highPassGroups_[high];
        const Group& lowPass = lowPassGroups_[low];
        std::array<BiquadCascade::Lane, BiquadCascade::maxLanes> highLanes {};
        std::array<BiquadCascade::Lane, BiquadCascade::maxLanes> lowLanes {};
        highPass.lanes(highLanes);
        lowPass.lanes(lowLanes);
        BiquadCascade::processInTiers(
            highLanes.data(), highPass.count, lowLanes.data(), lowPass.count, highPass.length());
    }
    processUnpaired(lowPassGroups_);
}

void SectionGroups::clear()
{
    highPassGroups_.clear();
    lowPassGroups_.clear();
    pairs_.clear();
}
