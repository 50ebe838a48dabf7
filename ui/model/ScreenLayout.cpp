/*
 * Computes the rectangles of the soft keys, the page area, the clock and the battery symbol from
 * the client size. An 800 x 600 window takes its keys from the fixed tables; other sizes stack the
 * side keys upwards from the bottom row and divide the width between the columns. The clock and
 * battery rectangles are derived from the finished keys, so they need a layout that compute() has
 * filled.
 */
#include "ui/model/ScreenLayout.h"

#include <algorithm>
#include <cmath>

using namespace softkeys;

namespace {

// The handheld's 800 x 600 screen: left column rows, bottom row columns, the bottom row's top.
constexpr std::array<std::pair<int, int>, 5> fixedRows = { { { 4, 90 }, { 125, 211 }, { 246, 332 }, { 367, 453 },
    { 488, 574 } } };
constexpr std::array<std::pair<int, int>, 5> fixedColumns = { { { 90, 176 }, { 222, 308 }, { 354, 440 },
    { 486, 572 }, { 618, 704 } } };
constexpr int fixedBottomRowTop = 536;

void placeColumns(ScreenLayout& layout, int width, const std::array<std::pair<int, int>, 5>& rows)
{
    for (int i = 0; i < 5; ++i) {
        layout.keys[i] = { 0, rows[i].first, layout.keyWidth, rows[i].second };
        // Right-column indexes run bottom to top, so row 0 goes to UpKey (14) and row 4 to
        // RightKey (10).
        layout.keys[UpKey - i] = { width - layout.keyWidth, rows[i].first, width, rows[i].second };
    }
}

} // namespace

double ScreenLayout::scaleFor(int width, int height)
{
    // 1600 x 900 gives min(2.0, 1.5) = 1.5; 800 x 480 gives 0.8, which is raised to 1.
    return std::max(1.0, std::min(width / 800.0, height / 600.0));
}

ScreenLayout ScreenLayout::compute(int width, int height, int keyFontPixels, int smallFontHeight)
{
    ScreenLayout layout;
    layout.clientWidth = width;
    layout.clientHeight = height;
    layout.scale = scaleFor(width, height);
    const auto scaled = [&layout](int pixels) { return static_cast<int>(std::lround(pixels * layout.scale)); };
    layout.keyWidth = scaled(handheldKeyWidth);
    layout.keyTextOffset = scaled(handheldKeyTextOffset);
    const int keyWidth = layout.keyWidth;
    const int p = keyFontPixels;
    if (width == 800 && height == 600) {
        placeColumns(layout, width, fixedRows);
        for (int i = 0; i < 5; ++i) {
            layout.keys[F5Key + i] = { fixedColumns[i].first, fixedBottomRowTop, fixedColumns[i].second, height };
        }
        layout.bottomRowTop = fixedBottomRowTop;
    } else {
        const int d = height - scaled(handheldBottomRowHeight);
        // The five rows share what remains above the bottom row after four gaps of one font
        // height.
        int keyHeight = (d - 4 * p) / 5;
        int gap = p;
        if (keyHeight > keyWidth) {
            gap = (d - 5 * keyWidth) / 4;
            if (gap > 2 * p) {
                // Taking two small text lines off before dividing leaves about that much room
                // above the first key, as the rows are stacked from the bottom.
                gap = (d - 2 * smallFontHeight - 5 * keyWidth) / 4;
            }
            keyHeight = keyWidth;
            gap = std::max(gap, p);
        }
        // In a very low window the division can give zero or less.
        keyHeight = std::max(keyHeight, 1);
        std::array<std::pair<int, int>, 5> rows;
        int bottom = d;
        for (int i = 4; i >= 0; --i) {
            rows[i] = { bottom - keyHeight, bottom };
            bottom -= keyHeight + gap;
        }
        placeColumns(layout, width, rows);

        const int l = (width - 2 * keyWidth - 4 * p) / 5;
        // At 1600 wide with keyWidth 172 and p 40, l is 219, so keys stay 172 wide and the gap is
        // (1256 - 860) / 4 = 99.
        const int rowGap = l > keyWidth ? (width - 2 * keyWidth - 5 * std::min(width * handheldKeyWidth / 800, l)) / 4 : p;
        std::array<PixelRect, 5> columns;
        divideIntoColumns(columns, 5, d, height, keyWidth, width - keyWidth, rowGap);
        std::copy(columns.begin(), columns.end(), layout.keys.begin() + F5Key);
        layout.bottomRowTop = d;
    }
    layout.pageArea = { layout.leftColumn(0).right + 4, 0, layout.rightColumn(0).left - 4, layout.bottomRowTop - 1 };
    return layout;
}

PixelRect ScreenLayout::clockRect() const
{
    return { 0, leftColumn(4).bottom, bottomRow(0).left, clientHeight };
}

PixelRect ScreenLayout::batteryRect() const
{
    const int a = (clientWidth - bottomRow(4).right) * 2 / 3;
    const int c = (clientWidth - pageArea.right) * 2 / 3;
    const int b = (clientHeight - rightColumn(4).bottom) * 2 / 3;
    const int d = (clientHeight - pageArea.bottom) * 2 / 3;
    int w = std::min(a, c);
    int h = std::min(b, d);
    // Keeps the symbol three times as wide as high: at 800 x 600, w 60 and h 17 become 51 x 17.
    if (3 * h > w) {
        h = w / 3;
    } else {
        w = 3 * h;
    }
    return { clientWidth - w, clientHeight - h, clientWidth, clientHeight };
}
