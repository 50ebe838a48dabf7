/*
 * Computes pixel rectangles for a row of columns and for a centred box, using integer arithmetic
 * throughout.
 */
#include "ui/model/PixelRect.h"

void divideIntoColumns(std::span<PixelRect> rects, int count, int top, int bottom, int left, int right, int gap)
{
    if (count < 1) {
        return;
    }
    // From 0 to 102 with 3 columns and gap 5, span is 92, width 30 and remainder 2, so the widths
    // are 31, 31 and 30.
    const int span = right - left - (count - 1) * gap;
    const int width = span / count;
    const int remainder = span % count;
    int x = left;
    for (int i = 0; i < count && i < static_cast<int>(rects.size()); ++i) {
        const int w = width + (i < remainder ? 1 : 0);
        rects[i] = { x, top, x + w, bottom };
        x += w + gap;
    }
}

PixelRect centredRect(const PixelRect& outer, int width, int height)
{
    const int left = outer.left + outer.width() / 2 - width / 2;
    const int top = outer.top + outer.height() / 2 - height / 2;
    return { left, top, left + width, top + height };
}
