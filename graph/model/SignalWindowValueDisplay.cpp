// The value display of SignalWindow: one value as large as it fits, with a zone badge.

#include <algorithm>
#include <string>

#include "graph/model/SignalWindow.h"
#include "ui/model/PixelRect.h"

namespace {

// Must match the number of fonts from Value0 to Value7, as indices below it are turned straight
// into those fonts.
constexpr int valueFontCount = 8;

// The margins describe occupied top corners, so a text fails on them just when it is both too wide
// and too tall. In a 200 by 60 box with margins 30 and 15, a 150 by 20 text fits, but 150 by 40
// does not. They count twice because the text is centred.
bool fits(TextSize size, int width, int height, int marginX, int marginY)
{
    return !(size.width >= width || size.height > height
        || (size.width >= width - 2 * marginX && size.height > height - 2 * marginY));
}

} // namespace

// Searches downwards from index, so a valid start never leads to a larger font; one out of range
// starts at the largest. The font found stays selected and size holds its extent. If none fits the
// result is -1, with the smallest font selected.
int fitValueFont(Canvas& canvas, int index, std::wstring_view text, int width, int height, int marginX, int marginY, TextSize& size)
{
    if (index < 0 || index >= valueFontCount) {
        index = valueFontCount - 1;
    }
    for (; index >= 0; --index) {
        canvas.setFont(valueFont(index));
        size = canvas.measure().extent(valueFont(index), text);
        if (fits(size, width, height, marginX, marginY)) {
            break;
        }
    }
    return index;
}

// The same search without touching a canvas and without occupied corners; -1 again means that no
// font fits.
int valueFontFor(const TextMeasure& measure, std::wstring_view text, int width, int height, int startIndex)
{
    int index = startIndex < 0 || startIndex >= valueFontCount ? valueFontCount - 1 : startIndex;
    for (; index >= 0; --index) {
        if (fits(measure.extent(valueFont(index), text), width, height, 0, 0)) {
            break;
        }
    }
    return index;
}

void SignalWindow::drawValueDisplay(Canvas& canvas, std::wstring_view text, std::wstring_view caption,
    std::wstring_view line1, std::wstring_view line2, uint32_t colour, int badge)
{
    CanvasStateGuard keep(canvas);
    const TextMeasure& measure = canvas.measure();
    canvas.setTextBackground(false);
    int marginX = 0;
    int marginY = 0;
    if (!caption.empty()) {
        canvas.setFont(GraphFont::Title);
        canvas.setTextColour(style.reference);
        canvas.text(textRect.left + 1, textRect.top + 1, caption, TextAlign::Left | TextAlign::Top);
        const TextSize size = measure.extent(GraphFont::Title, caption);
        // Caption and side lines claim their corners before the value is fitted, with 5 pixels of
        // spacing. The larger claim then holds for both sides.
        marginX = size.width + 5;
        marginY = size.height + 5;
    }
    if (badge != 0) {
        canvas.setFont(GraphFont::Axis);
        canvas.setTextColour(colour);
        const TextSize size1 = measure.extent(GraphFont::Axis, line1);
        const TextSize size2 = measure.extent(GraphFont::Axis, line2);
        canvas.text(textRect.right, textRect.top, line1, TextAlign::Right | TextAlign::Top);
        canvas.text(textRect.right, textRect.top + size2.height, line2, TextAlign::Right | TextAlign::Top);
        marginX = std::max({ marginX, size1.width + 5, size2.width + 5 });
        marginY = std::max({ marginY, size1.height + 5, 2 * size2.height + 5 });
    }
    // Caption and side lines are already drawn, so an empty value still leaves them on the
    // display.
    if (text.empty()) {
        return;
    }
    canvas.setTextColour(colour);
    TextSize size;
    if (badge != 0) {
        // Four spaces reserve room for the badge on the left. The padded size goes to
        // drawZoneBadgeText, which sets the bare text against the right edge.
        const std::wstring padded = L"    " + std::wstring(text);
        // The index is kept between calls, so a shorter text does not make the font grow again.
        // After a -1 the next call starts from the largest font.
        valueFontIndex = fitValueFont(canvas, valueFontIndex, padded, textRect.width(), textRect.height(), marginX, marginY, size);
        drawZoneBadgeText(canvas, text, size, badge);
    } else {
        valueFontIndex = fitValueFont(canvas, valueFontIndex, text, textRect.width(), textRect.height(), marginX, marginY, size);
        canvas.textInRect(textRect, text, TextAlign::HCentre | TextAlign::VCentre);
    }
}

void SignalWindow::drawZoneBadgeText(Canvas& canvas, std::wstring_view text, TextSize size, int badge) const
{
    const PixelRect r = centredRect(textRect, size.width, size.height);
    // Drawn before anything else because the fitted font and the value's colour are still
    // selected; the badge changes both.
    canvas.textInRect(r, text, TextAlign::Right | TextAlign::VCentre);
    CanvasStateGuard keep(canvas);
    // Makes the circle three quarters of the text height: for 40 pixels k is 120, so it reaches
    // from 15 above the middle to 15 below.
    const int k = 3 * (r.bottom - r.top);
    const int cy = (r.top + r.bottom) / 2;
    const PixelRect circle { r.left + 1, cy - k / 8, r.left + k / 4, cy + k / 4 - k / 8 };
    canvas.setPen({ 0, 1, PenStyle::None });
    canvas.setTextColour(style.semaphoreNotice);
    const wchar_t* letter = L"A";
    // Badges 1 and 2 share the first zone colour and differ by letter alone; a number outside 2 to
    // 4 is shown like 1.
    uint32_t fill = style.zones[0];
    switch (badge) {
    case 2:
        letter = L"B";
        break;
    case 3:
        letter = L"C";
        fill = style.zones[1];
        break;
    case 4:
        letter = L"D";
        fill = style.zones[2];
        break;
    default:
        break;
    }
    canvas.setBrush({ fill, false });
    // The letter is three font steps smaller than the value. The lower limit also covers an index
    // of -1.
    canvas.setFont(valueFont(std::max(valueFontIndex - 3, 0)));
    canvas.ellipse(circle);
    canvas.textInRect(circle, letter, TextAlign::HCentre | TextAlign::VCentre);
}
