#pragma once

// A grid of texts drawn at the top right of a plot (the spectrum's peak and synchronous-energy
// tables), with as many rows as fit below each other; none when fewer than two fit.

#include <string>
#include <string_view>
#include <vector>

#include "graph/model/Canvas.h"
#include "ui/model/PixelRect.h"

class PlotTable {
public:
    // Every column 40 pixels wide; the cells empty.
    void init(int rows, int columns);
    // With widen, a column narrower than the text plus two digits' width grows to it.
    void setCell(const TextMeasure& measure, GraphFont font, std::wstring_view text, int row, int column, bool widen);
    const std::wstring& cell(int row, int column) const { return cells_[index(row, column)]; }
    // Right-aligned in rect, on the background colour, in the canvas's font and text colour; the
    // rows drawn.
    int draw(Canvas& canvas, const PixelRect& rect, uint32_t background);
    int rowCount() const { return rows_; }
    int rowHeight() const { return rowHeight_; }
    // Where the table was last drawn.
    const PixelRect& lastRect() const { return lastRect_; }

private:
    size_t index(int row, int column) const { return static_cast<size_t>(row * columns_ + column); }

    int rows_ = 0;
    int columns_ = 0;
    int rowHeight_ = 0;
    std::vector<int> widths_;
    std::vector<std::wstring> cells_;
    PixelRect lastRect_;
};
