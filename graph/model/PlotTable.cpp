/*
 * Holds the cell texts row by row with one width per column, and draws them as a framed block
 * against the right edge of a rectangle. Call init first, since it sets the size and clears texts
 * and widths; setCell then fills the cells and may widen columns. The font given to setCell should
 * be the one the canvas has in draw, because the widths are not measured again.
 */
#include "graph/model/PlotTable.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int defaultWidth = 40;

// The room a column keeps around its texts, half of it on each side: two digits' width, so the
// texts keep clear of the table's frame at every font size.
int padding(const TextMeasure& measure, GraphFont font)
{
    return measure.width(font, L"00");
}

} // namespace

void PlotTable::init(int rows, int columns)
{
    rows_ = rows;
    columns_ = columns;
    widths_.assign(static_cast<size_t>(columns), defaultWidth);
    cells_.assign(static_cast<size_t>(rows * columns), std::wstring());
}

void PlotTable::setCell(const TextMeasure& measure, GraphFont font, std::wstring_view text, int row, int column, bool widen)
{
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
        return;
    cells_[index(row, column)] = text;
    if (widen) {
        int& width = widths_[static_cast<size_t>(column)];
        // Columns only grow: a shorter text later leaves the width alone until init sets it back.
        width = std::max(width, measure.width(font, text) + padding(measure, font));
    }
}

int PlotTable::draw(Canvas& canvas, const PixelRect& rect, uint32_t background)
{
    rowHeight_ = canvas.measure().height(canvas.font()) + 2;
    const int inset = padding(canvas.measure(), canvas.font()) / 2;
    // Only whole rows count: with text 14 high a row takes 16, so a height of 50 fits 3.
    const int fit = rowHeight_ > 0 ? std::min(rows_, rect.height() / rowHeight_) : 0;
    // Emptied before the early return, so a table that is not drawn leaves no old rectangle
    // behind.
    lastRect_ = {};
    if (fit < 2)
        return 0;
    const int width = std::accumulate(widths_.begin(), widths_.end(), 0);
    lastRect_ = { rect.right - width, rect.top, rect.right, rect.top + fit * rowHeight_ };
    canvas.fillRect(lastRect_, background);
    for (int r = 0; r < fit; ++r) {
        int right = lastRect_.left;
        for (int c = 0; c < columns_; ++c) {
            right += widths_[static_cast<size_t>(c)];
            // Only the right side is pulled in; the other half of the padding is left free by the
            // column's width.
            const PixelRect box { right - widths_[static_cast<size_t>(c)], lastRect_.top + r * rowHeight_, right - inset,
                lastRect_.top + (r + 1) * rowHeight_ };
            canvas.textInRect(box, cells_[index(r, c)], TextAlign::Right | TextAlign::VCentre);
        }
    }
    // Without a brush the frame is only an outline and does not paint over the texts.
    canvas.setBrush(DrawBrush::none());
    canvas.rectangle(lastRect_);
    return fit;
}
