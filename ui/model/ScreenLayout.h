#pragma once

#include <array>

#include "ui/model/PixelRect.h"
#include "ui/model/SoftKeyBar.h"

// The geometry of the main window: the 15 soft-key rectangles around the page area, laid out for
// the handheld's 800 x 600 screen by a fixed table and for any other size by formulas.
struct ScreenLayout {
    static constexpr int handheldKeyWidth = 86;
    static constexpr int handheldKeyTextOffset = 11;
    static constexpr int handheldBottomRowHeight = 64;

    // How much larger than the handheld's 800 x 600 a window's content is drawn: by the narrower of
    // the two ratios, and never smaller, so no text shrinks below the handheld's fonts.
    static double scaleFor(int width, int height);

    double scale = 1.0;
    int keyWidth = handheldKeyWidth;
    // The inset of a soft key's label towards the screen edge.
    int keyTextOffset = handheldKeyTextOffset;

    // By soft-key index (softkeys::Key).
    std::array<PixelRect, softkeys::keyCount> keys {};
    // Where pages are created and dialogs centred.
    PixelRect pageArea;
    // The top of the bottom key row.
    int bottomRowTop = 0;
    int clientWidth = 0;
    int clientHeight = 0;

    // keyFontPixels: 15 points in pixels; smallFontHeight: the text height of the 12-point font, both
    // at the window's scale.
    static ScreenLayout compute(int width, int height, int keyFontPixels, int smallFontHeight);

    // The key of a column by its position: left and right top to bottom, bottom left to right.
    const PixelRect& leftColumn(int i) const { return keys[i]; }
    const PixelRect& bottomRow(int i) const { return keys[softkeys::F5Key + i]; }
    const PixelRect& rightColumn(int i) const { return keys[softkeys::UpKey - i]; }

    // The clock bar's corner below the left key column.
    PixelRect clockRect() const;
    // The battery symbol, flush with the client's bottom-right corner.
    PixelRect batteryRect() const;
};
