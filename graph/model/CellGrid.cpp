/*
 * Cuts the rectangle's width and height separately into spans, and a cell is the crossing of one
 * column span and one row span.
 */
#include "graph/model/CellGrid.h"

#include <algorithm>

void CellSpan::split(int start, int end, std::vector<CellSpan>& parts, int gap)
{
    const int n = static_cast<int>(parts.size());
    if (n == 0) {
        return;
    }
    if (start >= end) {
        std::fill(parts.begin(), parts.end(), CellSpan { start, start });
        return;
    }
    const int length = end - start;
    const int size = length / n;
    int remainder = length % n;
    // A gap as wide as a part would leave it no pixels.
    if (gap >= size) {
        gap = 0;
    }
    const int partLength = size - gap;
    int at = start;
    for (CellSpan& part : parts) {
        int partEnd = at + partLength;
        if (remainder > 0) {
            ++partEnd;
            --remainder;
        }
        // Length 10 in 3 parts with gap 1 gives [0,3), [4,6) and [7,10): the spare pixel goes to
        // the first, and the last takes over the gap that would follow it.
        part = { at, std::min(partEnd, end) };
        at = part.end + gap;
    }
    parts.back().end = end;
}

void CellGrid::split(int rows, int columns, int columnGap, int rowGap)
{
    // A negative count becomes 0, and cellRect then answers with the whole rectangle.
    columns_.assign(static_cast<size_t>(std::max(columns, 0)), CellSpan {});
    rows_.assign(static_cast<size_t>(std::max(rows, 0)), CellSpan {});
    CellSpan::split(rect_.left, rect_.right, columns_, columnGap);
    CellSpan::split(rect_.top, rect_.bottom, rows_, rowGap);
}

PixelRect CellGrid::cellRect(int row, int column) const
{
    if (row < 0 || column < 0 || static_cast<size_t>(row) >= rows_.size() || static_cast<size_t>(column) >= columns_.size()) {
        return rect_;
    }
    const CellSpan& c = columns_[static_cast<size_t>(column)];
    const CellSpan& r = rows_[static_cast<size_t>(row)];
    return { c.start, r.start, c.end, r.end };
}
