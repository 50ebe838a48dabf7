#pragma once

// Divides a rectangle into rows and columns of cells with gaps between them: where the graphs
// put their plots, value boxes and displays.

#include <vector>

#include "ui/model/PixelRect.h"

// A half-open pixel range [start, end).
struct CellSpan {
    int start = 0;
    int end = 0;
    bool operator==(const CellSpan&) const = default;

    // n parts of [start, end) with gaps; the first (length mod n) parts are a pixel longer, the
    // last ends at end. A gap not smaller than a part is dropped.
    static void split(int start, int end, std::vector<CellSpan>& parts, int gap);
};

class CellGrid {
public:
    explicit CellGrid(const PixelRect& rect)
        : rect_(rect)
    {
    }
    CellGrid(int left, int top, int right, int bottom)
        : rect_ { left, top, right, bottom }
    {
    }

    void split(int rows, int columns, int columnGap, int rowGap);
    // The whole rectangle for a grid never split or a cell beyond the counts.
    PixelRect cellRect(int row, int column) const;

private:
    PixelRect rect_;
    std::vector<CellSpan> columns_;
    std::vector<CellSpan> rows_;
};
