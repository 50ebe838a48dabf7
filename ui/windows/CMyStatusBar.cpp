/*
 * Keeps the left, centred and right texts of a stack of rows and paints them into the window's
 * buffer. The text setters store a text, paint its row with drawRow() and then call blit(), and
 * they stop early when the row already holds that text. stackRows() places the rows by their
 * fonts, so it has to run after fonts and rows are set and before the window gets its height. A
 * centred text excludes the two others: storing one clears left and right, and a new side text
 * clears the centred one.
 */
#include "ui/windows/CMyStatusBar.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/model/TextFit.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

namespace {

// Texts keep clear of the page's edges.
constexpr int textInset = 3;

// With an inset of 3 on both sides, a bar 200 wide leaves 194 for text.
int textWidth(const QWidget& bar)
{
    return bar.width() - 2 * textInset;
}

} // namespace

void CMyStatusBar::create(
    QWidget* parent, const QFont& titleFont, const QFont& textFont, int rowCount, int x, int y, int width)
{
    titleFont_ = titleFont;
    textFont_ = textFont;
    // The rows start with height 0; stackRows() needs them in place to give them their heights and
    // to sum the bar's.
    rows_.assign(static_cast<size_t>(rowCount), StatusRow { QRect(0, 0, width, 0), {}, {}, {} });
    const int height = stackRows();
    bottom_ = y + height;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    createChildWindow(this, parent, QRect(x, y, width, height));
}

void CMyStatusBar::setFonts(const QFont& titleFont, const QFont& textFont)
{
    titleFont_ = titleFont;
    textFont_ = textFont;
    const int height = stackRows();
    bottom_ = y() + height;
    resize(width(), height);
    // Qt sends no resize event when the size stays the same, so the rows are drawn here in any
    // case.
    drawAll();
}

int CMyStatusBar::stackRows()
{
    int top = 0;
    for (size_t i = 0; i < rows_.size(); ++i) {
        // The first row is as high as the title font even when titleFontFlag_ is off, so switching
        // the flag moves no row. With heights of 20 and 14, three rows start at 0, 20 and 34, and
        // the bar is 48 + 4 = 52 high.
        const int h = QFontMetrics(i == 0 ? titleFont_ : textFont_).height();
        rows_[i].rect = QRect(0, top, rows_[i].rect.width(), h);
        top += h;
    }
    // The line below the rows keeps clear of their descenders.
    return top + 4;
}

void CMyStatusBar::onResize(int cx, int)
{
    for (StatusRow& row : rows_) {
        row.rect.setWidth(cx);
    }
    drawAll();
}

const QFont& CMyStatusBar::rowFont(int row) const
{
    return row == 0 && titleFontFlag_ ? titleFont_ : textFont_;
}

bool CMyStatusBar::textTooWide(std::wstring_view text, const QFont& font) const
{
    return lineWidth(font, text) > textWidth(*this);
}

std::wstring CMyStatusBar::withBlanks(std::wstring_view text)
{
    std::wstring result(text);
    for (wchar_t& c : result) {
        if (c == L'\n') {
            c = L' ';
        }
    }
    return result;
}

void CMyStatusBar::setRowText(std::wstring_view text, int row, int mode)
{
    if (row < 0 || row >= rowCount()) {
        return;
    }
    StatusRow& r = rows_[static_cast<size_t>(row)];
    if (mode == Centred && textTooWide(text, rowFont(row))) {
        mode = Left;
    }
    if (mode == Left || mode == Right) {
        std::wstring& side = mode == Left ? r.left : r.right;
        // Stored texts already have their line breaks turned into blanks, so the new text is
        // converted before it is compared.
        if (side == withBlanks(text)) {
            return;
        }
        side = withBlanks(text);
        r.centred.clear();
    } else if (mode == Centred) {
        if (r.centred == withBlanks(text)) {
            return;
        }
        r.centred = withBlanks(text);
        r.left.clear();
        r.right.clear();
    }
    drawRow(row);
    blit();
}

void CMyStatusBar::setRowTextFitted(std::wstring_view text, int row, int mode)
{
    if (row < 0 || row >= rowCount() || (mode != Left && mode != Right && mode != Centred)) {
        return;
    }
    StatusRow& r = rows_[static_cast<size_t>(row)];
    // The comparison below needs the row as it was: r.left may end up shortened, so the incoming
    // text alone does not tell whether the row changed.
    const StatusRow before = r;
    const QFont& font = rowFont(row);
    if (mode == Centred && textTooWide(text, font)) {
        r.centred.clear();
        mode = Left;
    }
    if (mode == Left) {
        r.left = withBlanks(text);
        r.centred.clear();
    } else if (mode == Right) {
        r.right = withBlanks(text);
        r.centred.clear();
    } else {
        r.centred = withBlanks(text);
        r.left.clear();
        r.right.clear();
    }
    const int available = textWidth(*this);
    // Runs for a new right text too, since that takes room from the left one. The shortened text
    // is what the row stores, so a shorter right text later does not bring the cut part back.
    shortenPath(
        r.left, [&](std::wstring_view left) { return lineWidth(font, std::wstring(left) + r.right) <= available; }, 7);
    if (r.left == before.left && r.centred == before.centred && r.right == before.right) {
        return;
    }
    drawRow(row);
    blit();
}

void CMyStatusBar::drawRow(int row)
{
    if (buffer().isNull() || row < 0 || row >= rowCount()) {
        return;
    }
    ++drawCount_;
    const StatusRow& r = rows_[static_cast<size_t>(row)];
    const QColor background = toQColor(GuiResources::instance().colour(FixedColour::LightGrey));
    QPainter painter(&buffer());
    painter.fillRect(r.rect, background);
    painter.setPen(Qt::black);
    // The right text stays in the text font even in the title row; the centred and left texts take
    // rowFont().
    painter.setFont(textFont_);
    const int flags = Qt::TextSingleLine | Qt::AlignVCenter;
    const QRect text = r.rect.adjusted(textInset, 0, -textInset, 0);
    painter.drawText(text, flags | Qt::AlignRight, qText(r.right));
    painter.setFont(rowFont(row));
    painter.drawText(text, flags | Qt::AlignHCenter, qText(r.centred));
    painter.drawText(text, flags | Qt::AlignLeft, qText(r.left));
}

void CMyStatusBar::drawAll()
{
    if (buffer().isNull()) {
        return;
    }
    for (int i = 0; i < rowCount(); ++i) {
        drawRow(i);
    }
    // Opened only after the rows are done, as a paint device takes one active painter at a time
    // and drawRow() opens its own.
    QPainter painter(&buffer());
    painter.setPen(toQColor(GuiResources::instance().colour(FixedColour::Highlight)));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    painter.end();
    blit();
}
