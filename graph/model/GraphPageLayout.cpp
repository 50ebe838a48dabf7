/*
 * Chooses which run of graphs fits a page and turns the run into vertical extents. The run grows
 * downward from the first shown graph; if that misses the selection, it is rebuilt upward from the
 * selection. Leftover pixels then go to one group of height classes.
 */
#include "graph/model/GraphPageLayout.h"

namespace {

// The middle group (classes 1 to 3) grows first, else class 0, else class 4.
int groupOf(int heightClass)
{
    return heightClass == 0 ? 0 : heightClass == 4 ? 2 : 1;
}

} // namespace

GraphPlacement placeGraphs(const std::vector<int>& classes, const std::array<int, 5>& classHeights, int selected,
    int firstShown, int top, int bottom)
{
    GraphPlacement p;
    const int count = static_cast<int>(classes.size());
    if (count == 0)
        return p;
    const int available = bottom - top;
    std::array<int, 3> members {};
    int rest = available;
    p.first = firstShown >= 0 && firstShown < count ? firstShown : 0;
    if (selected < p.first)
        p.first = selected;
    // A last index one below the first means an empty run, so nothing is placed if not even one
    // graph fits.
    p.last = p.first - 1;
    for (int i = p.first; i < count; ++i) {
        const int h = classHeights[classes[i]];
        if (rest < h)
            break;
        rest -= h;
        ++members[groupOf(classes[i])];
        p.last = i;
    }
    if (selected > p.last) {
        // The downward walk used up height and member counts, so both restart before the upward
        // walk.
        rest = available;
        members = {};
        p.last = selected;
        p.first = selected + 1;
        for (int i = selected; i >= 0; --i) {
            const int h = classHeights[classes[i]];
            if (rest < h)
                break;
            rest -= h;
            ++members[groupOf(classes[i])];
            p.first = i;
        }
    }
    std::array<int, 5> heights = classHeights;
    int carry = 0;
    const int group = members[1] > 0 ? 1 : members[0] > 0 ? 0 : members[2] > 0 ? 2 : -1;
    // With 11 pixels left and 3 members, each member grows by 3 and the carry of 2 gives the first
    // two shown graphs one pixel more.
    if (group >= 0) {
        const int m = members[group];
        for (int c = 0; c < 5; ++c)
            if (groupOf(c) == group)
                heights[c] += rest / m;
        carry = rest % m;
    }
    int y = top;
    for (int i = p.first; i <= p.last; ++i) {
        int end = y + heights[classes[i]];
        if (carry > 0) {
            ++end;
            --carry;
        }
        if (i == p.last)
            end = bottom;
        p.tops.push_back(y);
        p.bottoms.push_back(end);
        y = end;
    }
    return p;
}
