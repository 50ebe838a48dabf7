#pragma once

#include <QFont>
#include <QRect>

#include <string>
#include <string_view>
#include <vector>

class QPainter;

// A grid of texts drawn right-aligned in a rectangle, with as many rows as fit: the speed and DC
// tables of the recorder's live view.
class TextTable {
public:
    // Discards the old cells; every column 40 pixels wide.
    void init(int rows, int columns, const QFont& font);
    // More rows than allocated discard all cells; fewer keep the texts.
    void setRowCount(int rows);
    // With widen, a column narrower than the text plus 5 pixels grows to it.
    void setCell(std::wstring_view text, int row, int column, bool widen);
    void setColumnWidth(int column, int width);
    void clear();
    // The rows drawn; nothing is drawn when at most one row fits.
    int draw(QPainter& painter, const QRect& rect);

    int rowCount() const { return rows_; }
    int rowHeight() const { return rowHeight_; }
    const QRect& lastRect() const { return lastRect_; }
    int columnWidth(int column) const { return widths_[static_cast<size_t>(column)]; }
    bool visible = true;

private:
    int allocatedRows_ = 0;
    int rows_ = 0;
    int columns_ = 0;
    std::vector<int> widths_;
    int rowHeight_ = 0;
    std::vector<std::wstring> cells_;
    QRect lastRect_;
    QFont font_;
};

// A column of labels stacked around the middle of a rectangle.
class LabelColumn {
public:
    void setCount(int count);
    // Rows of the height, vertically centred on the rectangle, as wide as it.
    void layout(const QRect& rect, int rowHeight);
    void setText(int row, std::wstring_view text);
    void draw(QPainter& painter) const;
    const QRect& rowRect(int row) const { return rows_[static_cast<size_t>(row)].rect; }

private:
    struct Row {
        QRect rect;
        std::wstring text;
    };
    std::vector<Row> rows_;
};
