#pragma once

// The stack of graphs on a container page: as many as fit around the selected one, in their
// height classes (0 to 4), the rest of the height shared out. A sliding window over the page list:
// a selection inside the shown range keeps it, one above starts it there, one below ends it there.

#include <array>
#include <vector>

struct GraphPlacement {
    int first = 0;
    int last = -1;
    // The vertical extent of each shown graph, first to last.
    std::vector<int> tops;
    std::vector<int> bottoms;
};

// classes: the height class of each page graph; top: where the stack begins (below the preview
// strip); the last graph shown always reaches the bottom.
GraphPlacement placeGraphs(const std::vector<int>& classes, const std::array<int, 5>& classHeights, int selected,
    int firstShown, int top, int bottom);
