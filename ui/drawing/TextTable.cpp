/*
 * Draws a framed table of centred texts and a column of centred labels. TextTable keeps its cells
 * row by row in one vector, with a width per column, and works out row height and position at each
 * draw. LabelColumn has its rectangles computed in layout beforehand, so setCount comes first,
 * then layout, then draw.
 */
#include "ui/drawing/TextTable.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <numeric>

#include "ui/resources/QtDrawing.h"

void TextTable::init(int rows, int columns, const QFont& font)
{
    font_ = font;
    rows_ = allocatedRows_ = std::max(rows, 0);
    columns_ = std::max(columns, 0);
    widths_.assign(static_cast<size_t>(columns_), 40);
    cells_.assign(static_cast<size_t>(rows_ * columns_), std::wstring());
}

// Growing beyond the rows allocated so far empties every cell, so set the count before the texts.
// After init with 5 rows, going to 3 and back to 5 keeps the texts, while 6 clears them.
void TextTable::setRowCount(int rows)
{
    if (rows > allocatedRows_) {
        allocatedRows_ = rows;
        cells_.assign(static_cast<size_t>(rows * columns_), std::wstring());
    }
    rows_ = std::max(rows, 0);
}

void TextTable::setCell(std::wstring_view text, int row, int column, bool widen)
{
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) {
        return;
    }
    cells_[static_cast<size_t>(row * columns_ + column)] = text;
    if (widen) {
        int& width = widths_[static_cast<size_t>(column)];
        // Columns only grow here; the 5 pixels leave some room around the text.
        width = std::max(width, lineWidth(font_, text) + 5);
    }
}

void TextTable::setColumnWidth(int column, int width)
{
    if (column >= 0 && column < columns_) {
        widths_[static_cast<size_t>(column)] = width;
    }
}

void TextTable::clear()
{
    cells_.clear();
    widths_.clear();
    rows_ = columns_ = allocatedRows_ = 0;
}

int TextTable::draw(QPainter& painter, const QRect& rect)
{
    // Some pixels over the font's height keep descenders clear of the frame under the last row.
    const int fontHeight = QFontMetrics(font_).height();
    // A font height of 15 gives rows of 21, one of 30 gives rows of 40.
    rowHeight_ = fontHeight + std::max(6, fontHeight / 3);
    const int rows = rowHeight_ > 0 ? std::min(rows_, rect.height() / rowHeight_) : 0;
    // Only whole rows that fit are drawn, and fewer than two count as no table: nothing is painted
    // and lastRect_ keeps its earlier value.
    if (rows <= 1) {
        return 0;
    }
    const int tableWidth = std::accumulate(widths_.begin(), widths_.end(), 0);
    // The table sits against the right edge; one wider than rect runs out on the left.
    lastRect_ = QRect(rect.right() + 1 - tableWidth, rect.top(), tableWidth, rows * rowHeight_);
    painter.save();
    painter.setFont(font_);
    painter.setBrush(Qt::NoBrush);
    // Qt draws an outline one pixel beyond the rectangle's size, hence the -1.
    painter.drawRect(lastRect_.adjusted(0, 0, -1, -1));
    for (int row = 0; row < rows; ++row) {
        int x = lastRect_.left();
        for (int column = 0; column < columns_; ++column) {
            const QRect cell(x, lastRect_.top() + row * rowHeight_, widths_[static_cast<size_t>(column)], rowHeight_);
            painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine,
                qText(cells_[static_cast<size_t>(row * columns_ + column)]));
            x += cell.width();
        }
    }
    painter.restore();
    return rows;
}

void LabelColumn::setCount(int count)
{
    // Replaces all rows, so texts and rectangles are lost and layout is needed again.
    rows_.assign(static_cast<size_t>(std::max(count, 0)), Row {});
}

void LabelColumn::layout(const QRect& rect, int rowHeight)
{
    // Centres the rows as a block; when they are taller than rect, they stick out above and below.
    int top = rect.center().y() - static_cast<int>(rows_.size()) * rowHeight / 2;
    for (Row& row : rows_) {
        row.rect = QRect(rect.left(), top, rect.width(), rowHeight);
        top += rowHeight;
    }
}

void LabelColumn::setText(int row, std::wstring_view text)
{
    if (row >= 0 && row < static_cast<int>(rows_.size())) {
        rows_[static_cast<size_t>(row)].text = text;
    }
}

void LabelColumn::draw(QPainter& painter) const
{
    for (const Row& row : rows_) {
        // Uses the font and pen the caller has set on the painter.
        painter.drawText(row.rect, Qt::AlignCenter | Qt::TextSingleLine, qText(row.text));
    }
}
