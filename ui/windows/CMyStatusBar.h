#pragma once

#include <QFont>
#include <QRect>

#include <string>
#include <string_view>
#include <vector>

#include "ui/windows/WindowBases.h"

// The stack of text rows across the top of every page, each with a left, a centred and a right
// text; the first row in a larger title font. It takes no input, redraws one row at a time, and
// shortens path-like texts that do not fit.
class CMyStatusBar : public CWndDoubleBuffer {
public:
    enum Mode { Left = 1, Right = 2, Centred = 3 };

    struct StatusRow {
        QRect rect;
        std::wstring left;
        std::wstring centred;
        std::wstring right;
    };

    void create(QWidget* parent, const QFont& titleFont, const QFont& textFont, int rowCount, int x, int y, int width);
    // New fonts after the window's scale changed: the rows take their heights again and keep their texts.
    void setFonts(const QFont& titleFont, const QFont& textFont);
    // The y just below the bar in the parent.
    int bottomEdge() const { return bottom_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    // -1 without rows.
    int lastRow() const { return rowCount() - 1; }
    const StatusRow& row(int i) const { return rows_[static_cast<size_t>(i)]; }
    void setTitleFontFlag(bool flag) { titleFontFlag_ = flag; }

    // Writes one text of a row (a centred text too wide for the bar goes left). Any other mode
    // only redraws the row; a row beyond the last is ignored.
    void setRowText(std::wstring_view text, int row, int mode);
    // The same, shortening the left text until left and right fit the row together.
    void setRowTextFitted(std::wstring_view text, int row, int mode);

    void drawRow(int row);
    void drawAll();
    bool textTooWide(std::wstring_view text, const QFont& font) const;
    // How many times a row was drawn; tests read it to see that unchanged texts draw nothing.
    int drawCount() const { return drawCount_; }

protected:
    void onResize(int cx, int cy) override;

private:
    const QFont& rowFont(int row) const;
    // Stacks the rows by their fonts' heights; returns the bar's height.
    int stackRows();
    static std::wstring withBlanks(std::wstring_view text);

    int bottom_ = 0;
    std::vector<StatusRow> rows_;
    QFont titleFont_;
    QFont textFont_;
    bool titleFontFlag_ = true;
    int drawCount_ = 0;
};
