/*
 * Divides a graph's rectangle into frame, text and plot areas and draws texts and coloured cells
 * into them. setRect has to run before the drawing methods that use these areas, and again when
 * the rectangle, the fonts or the margin choice change. Text lines are placed by the height of the
 * font the canvas has at that moment, so lines of one block need the same font.
 */
#include "graph/model/SignalWindow.h"

#include <algorithm>

#include "core/skin/ColourMap.h"
#include "ui/model/ColourScheme.h"

SignalWindow::SignalWindow()
    : style(GraphStyle::from(ColourScheme::dark()))
{
}

int SignalWindow::leftMargin(const TextMeasure& measure) const
{
    // Measured on a fixed sample, not on the labels in use, so the plot's left edge does not shift
    // when the axis values change.
    return measure.width(GraphFont::Axis, L"+888888.88888") + axisGap;
}

void SignalWindow::setRect(const TextMeasure& measure, const PixelRect& rect, int lines, bool withAxes)
{
    frameRect = rect;
    lineHeight = measure.height(withAxes ? GraphFont::Axis : GraphFont::Bold);
    textRect = rect;
    plotRect = rect;
    // With axes, room is taken at the right, bottom and left, and lines has no effect; without
    // them, only the text lines at the top are taken off.
    if (withAxes) {
        plotRect.right = rect.right - axisGap;
        plotRect.bottom = rect.bottom - (measure.height(GraphFont::Axis) + axisGap);
        plotRect.left = rect.left + (useLeftMargin ? leftMargin(measure) : axisGap);
    } else {
        plotRect.top = rect.top + lines * lineHeight;
    }
    // The plot's right and bottom pixels belong to it, while the clip ends before its own, hence
    // the + 1.
    plotClip = { plotRect.left, plotRect.top, plotRect.right + 1, plotRect.bottom + 1 };
    valueFontIndex = 7;
}

int SignalWindow::textLinesBottom(const TextMeasure& measure, GraphFont font, int lines) const
{
    return textRect.top + std::max(lines, 0) * measure.height(font);
}

void SignalWindow::drawTextLine(Canvas& canvas, std::wstring_view text, int line) const
{
    PixelRect r = textRect;
    // Lines count from 0, and a negative one lands on the first.
    r.top = textLinesBottom(canvas.measure(), canvas.font(), line);
    canvas.textInRect(r, text, TextAlign::Left | TextAlign::Top);
}

void SignalWindow::drawTextLineRight(Canvas& canvas, std::wstring_view text, int line) const
{
    PixelRect r = textRect;
    r.top = textLinesBottom(canvas.measure(), canvas.font(), line);
    canvas.textInRect(r, text, TextAlign::Right | TextAlign::Top);
}

void SignalWindow::drawTitle(Canvas& canvas, std::wstring_view text) const
{
    if (text.empty()) {
        return;
    }
    CanvasStateGuard keep(canvas);
    canvas.setFont(GraphFont::Title);
    canvas.textInRect(frameRect, text, TextAlign::HCentre | TextAlign::VCentre);
}

void SignalWindow::drawTextInPlot(Canvas& canvas, std::wstring_view text) const
{
    canvas.textInRect(plotRect, text, TextAlign::HCentre | TextAlign::VCentre);
}

void SignalWindow::drawColourCell(Canvas& canvas, int x1, int x2, int y1, int y2, int index)
{
    // An index outside the map takes its first or last colour.
    const uint32_t colour = k6200::colourMapEntry(std::clamp(index, 0, k6200::colourMapSize - 1));
    // Both corners belong to the cell, with x1 <= x2 and y1 <= y2 expected: x 4 to 4 is one pixel
    // wide, 4 to 6 three. Cells one pixel thin are drawn as a point or line, and the + 1 takes in
    // the last pixel.
    if (x1 == x2 && y1 == y2) {
        canvas.setPixel(x1, y1, colour);
    } else if (x1 == x2) {
        canvas.setPen({ colour, 1, PenStyle::Solid });
        canvas.moveTo(x1, y1);
        canvas.lineTo(x1, y2 + 1);
    } else if (y1 == y2) {
        canvas.setPen({ colour, 1, PenStyle::Solid });
        canvas.moveTo(x1, y1);
        canvas.lineTo(x2 + 1, y1);
    } else {
        canvas.fillRect({ x1, y1, x2 + 1, y2 + 1 }, colour);
    }
}
