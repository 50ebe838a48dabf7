#pragma once

// A plotting area: the part of a graph window in which data is drawn, the plot rectangle inside
// it after room is left for the axis labels, and the texts around it. Not a window: the graph
// owns its areas, lays them out on resize and draws through them.

#include <string_view>

#include "graph/model/Canvas.h"
#include "graph/model/GraphStyle.h"

class SignalWindow {
public:
    SignalWindow();
    virtual ~SignalWindow() = default;

    // Room for the Y labels left of the plot.
    virtual int leftMargin(const TextMeasure& measure) const;

    // The plot rectangle of the frame: with axes, room for the labels below and at the left;
    // without, `lines` text lines above.
    void setRect(const TextMeasure& measure, const PixelRect& rect, int lines, bool withAxes);

    void selectPlotClip(Canvas& canvas) const { canvas.clipRect(plotClip); }
    void clearClip(Canvas& canvas) const { canvas.clearClip(); }

    // Texts (single lines in the current font and colours). Line n lies n lines of the current font
    // below the top of the text rectangle.
    void drawTextLine(Canvas& canvas, std::wstring_view text, int line) const;
    void drawTextLineRight(Canvas& canvas, std::wstring_view text, int line) const;
    void drawTitle(Canvas& canvas, std::wstring_view text) const;
    void drawTextInPlot(Canvas& canvas, std::wstring_view text) const;

    // A single value in the largest value font that fits the text rectangle, beside an optional
    // caption (top left) and, with a zone badge (kind 1-4: A-D), two lines at the top right and
    // the badge left of the value.
    void drawValueDisplay(Canvas& canvas, std::wstring_view text, std::wstring_view caption, std::wstring_view line1,
        std::wstring_view line2, uint32_t colour, int badge);
    void drawZoneBadgeText(Canvas& canvas, std::wstring_view text, TextSize size, int badge) const;

    // One cell of the 256-colour map, its index limited to 0..255.
    static void drawColourCell(Canvas& canvas, int x1, int x2, int y1, int y2, int index);

    int plotWidth() const { return plotRect.right - plotRect.left; }
    // Where the first `lines` text lines in the font end: what is drawn below them keeps clear.
    int textLinesBottom(const TextMeasure& measure, GraphFont font, int lines) const;

    PixelRect frameRect;
    PixelRect textRect;
    PixelRect plotRect;
    // The plot with its right and bottom edge pixels.
    PixelRect plotClip;
    int lineHeight = 0;
    int valueFontIndex = 7;
    bool useLeftMargin = true;
    GraphStyle style;
};

// An area without axes: text lines and value displays.
class SignalWindowStatic : public SignalWindow {
};

// The value font (index 7 down to 0) in which the text fits the box less twice the margins; the
// font stays selected. -1 when even the smallest does not fit.
int fitValueFont(Canvas& canvas, int index, std::wstring_view text, int width, int height, int marginX, int marginY, TextSize& size);
// The same measured alone: the font, or -1.
int valueFontFor(const TextMeasure& measure, std::wstring_view text, int width, int height, int startIndex);

// The gap right of the plot and below its labels.
inline constexpr int axisGap = 5;
