// Markers, cursors and read-outs of SignalWindowDynamic.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "core/measure/WindowParam.h"
#include "graph/model/SignalWindowDynamic.h"
#include "text/format/FixedNumberText.h"
#include "text/format/NumberText.h"

namespace {

// The bounds may come in either order and both belong to the range, so an axis whose pixels run
// backwards needs no special case.
bool within(int p, int a, int b)
{
    return std::min(a, b) <= p && p <= std::max(a, b);
}

} // namespace

// Draws with the pen already selected; the methods that take a pen select it and restore the state
// around the call. A position off the X axis draws nothing, so callers can pass marks without
// testing them first.
void SignalWindowDynamic::drawVerticalLineAt(Canvas& canvas, double x) const
{
    const int p = xPixel(x);
    if (!within(p, xAxis.pixelStart(), xAxis.pixelEnd())) {
        return;
    }
    canvas.moveTo(p, plotRect.bottom);
    canvas.lineTo(p, verticalLineTop(canvas.measure()));
}

void SignalWindowDynamic::drawCursorLine(Canvas& canvas, const DrawPen& pen, double x) const
{
    CanvasStateGuard keep(canvas);
    canvas.setPen(pen);
    drawVerticalLineAt(canvas, x);
}

// The start itself gets no mark, since i begins at 1: start 10, period 5 and n = 3 give lines at
// 15, 20 and 25. Multiplying rather than adding up keeps rounding errors from growing along the
// row.
void SignalWindowDynamic::drawPeriodMarks(Canvas& canvas, const DrawPen& pen, double start, double period, int n) const
{
    CanvasStateGuard keep(canvas);
    canvas.setPen(pen);
    for (int i = 1; i <= n; ++i) {
        drawVerticalLineAt(canvas, start + i * period);
    }
}

// Lines come in pairs about the centre, which is not drawn: centre 100, spacing 5 and n = 2 give
// 105, 110, 95 and 90. A line beyond the axis is dropped without its partner.
void SignalWindowDynamic::drawSidebandLines(Canvas& canvas, const DrawPen& pen, double centre, double spacing, int n) const
{
    CanvasStateGuard keep(canvas);
    canvas.setPen(pen);
    for (int i = 1; i <= n; ++i) {
        drawVerticalLineAt(canvas, centre + i * spacing);
    }
    for (int i = 1; i <= n; ++i) {
        drawVerticalLineAt(canvas, centre - i * spacing);
    }
}

// Unlike the vertical line, y is not tested against its axis, so a value out of range gives a line
// at whatever pixel it maps to.
void SignalWindowDynamic::drawHorizontalLineAt(Canvas& canvas, double y) const
{
    const int p = yPixel(y);
    canvas.moveTo(plotRect.left, p);
    canvas.lineTo(plotRect.right, p);
}

void SignalWindowDynamic::drawLevelLine(Canvas& canvas, const DrawPen& pen, double y) const
{
    CanvasStateGuard keep(canvas);
    canvas.setPen(pen);
    drawHorizontalLineAt(canvas, y);
}

// x1 and x2 are pixels already, while y is a value on the axis.
void SignalWindowDynamic::drawLevelSegment(Canvas& canvas, int x1, int x2, double y) const
{
    const int p = yPixel(y);
    canvas.moveTo(x1, p);
    // The stroke runs past x2 so that a one-pixel segment still shows: x1 = x2 = 50 ends at 52,
    // whereas 50 to 60 ends at 61.
    canvas.lineTo(x1 == x2 ? x2 + 2 : x2 + 1, p);
}

void SignalWindowDynamic::drawCursorValues(Canvas& canvas, double x, double y, bool showX, bool showY) const
{
    if (!showX && !showY) {
        return;
    }
    CanvasStateGuard keep(canvas);
    canvas.setTextBackground(true, style.background);
    canvas.setTextColour(style.textSelected);
    canvas.setFont(GraphFont::Readout);
    const int px = xPixel(x);
    const int py = yPixel(y);
    std::wstring xText;
    std::wstring yText;
    if (showX) {
        // The no-value marker goes to the formatter unscaled, because scaling would turn it into
        // another number. For other values the scale mapping yields the number to print, not a
        // screen position.
        writeFixed4TrimmedText(xText, x >= DBL_MAX ? x : xAxis.scaleMapping().toPixelF(x));
    }
    if (showY) {
        yText = graphValueText(y >= DBL_MAX ? y : yAxis.scaleMapping().toPixelF(y));
    }
    const TextMeasure& measure = canvas.measure();
    const TextSize xSize = measure.extent(GraphFont::Readout, xText);
    const TextSize ySize = measure.extent(GraphFont::Readout, yText);
    // The wider of the two texts decides for both, so they share one edge. With the plot's right
    // edge at 500, px = 480 and a width of 40 reach 520, so the texts end at the point instead of
    // starting beside it.
    const bool leftOfPoint = px + std::max(xSize.width, ySize.width) > plotRect.right;
    const int textX = leftOfPoint ? px : px + 1;
    const TextAlign align = (leftOfPoint ? TextAlign::Right : TextAlign::Left) | TextAlign::Top;
    int top;
    if (showX) {
        // X stands above the point and Y below it, until Y would pass the plot's bottom; then both
        // go above. With py = 290, a bottom of 300 and heights of 16, top becomes 258, Y starts at
        // 274 and ends at the point.
        top = py - xSize.height;
        if (showY && py + ySize.height > plotRect.bottom) {
            top = py - ySize.height - xSize.height;
        }
    } else {
        top = py - ySize.height;
    }
    // Applied after the placement above, so near the top edge the texts slide down over the point
    // rather than leave the plot.
    top = std::max(top, plotRect.top);
    if (showX) {
        canvas.text(textX, top, xText, align);
    }
    if (showY) {
        canvas.text(textX, top + xSize.height, yText, align);
    }
}

void SignalWindowDynamic::drawCursorCross(
    Canvas& canvas, const DrawPen& pen, double x, double y, bool showX, bool showY) const
{
    drawCursorLine(canvas, pen, x);
    drawLevelLine(canvas, pen, y);
    // The read-outs come last, so their filled background covers the lines instead of being
    // crossed by them.
    drawCursorValues(canvas, x, y, showX, showY);
}

// Uses the canvas's current font and pen, which the caller selects. The text may shift sideways to
// stay in the plot, but the line keeps its true position.
void SignalWindowDynamic::drawLabelledMark(Canvas& canvas, std::wstring_view caption, double x, bool showValue) const
{
    // Rounds a non-negative position to the nearest index, 12.6 to 13. Line and printed value both
    // use the index, so they agree with each other even when x lies between two points.
    const int index = static_cast<int>(x + 0.5);
    const int p = xPixel(index);
    if (!(plotRect.left < p && p < plotRect.right)) {
        return;
    }
    const std::wstring value = fixed4TrimmedText(xAxis.scaleMapping().toPixelF(index));
    const TextMeasure& measure = canvas.measure();
    // Half the wider text plus one pixel, the room needed on both sides of the centre. With the
    // plot's left edge at 50, p = 60 and half = 30, the text centre moves to 80.
    const int half = std::max(measure.width(canvas.font(), caption), showValue ? measure.width(canvas.font(), value) : 0) / 2 + 1;
    int textX = p;
    if (p - half < plotRect.left) {
        textX = plotRect.left + half;
    }
    // Tested second, so for a text wider than the plot the right edge wins.
    if (textX + half > plotRect.right) {
        textX = plotRect.right - half;
    }
    // Below the read-out line.
    int lineTop = std::max(plotRect.top, textLinesBottom(measure, GraphFont::Readout, 1));
    const int step = measure.height(canvas.font());
    canvas.text(textX, lineTop, caption, TextAlign::HCentre | TextAlign::Top);
    lineTop += step;
    if (showValue) {
        canvas.text(textX, lineTop, value, TextAlign::HCentre | TextAlign::Top);
        lineTop += step;
    }
    // By now lineTop lies below the last text drawn, so the line rises from the plot's bottom and
    // stops short of the caption.
    canvas.moveTo(p, plotRect.bottom);
    canvas.lineTo(p, lineTop);
}

void SignalWindowDynamic::drawTriggerMark(Canvas& canvas, int index) const
{
    CanvasStateGuard keep(canvas);
    canvas.setPen(style.trigger);
    const int p = xPixel(index);
    canvas.moveTo(p, plotRect.top + 1);
    canvas.lineTo(p, plotRect.top + 24);
}

// Both start and end are included, and the caller must keep them within the flags. A flag counts
// here when it equals 1; other values are passed over even if their lowest bit is set.
void SignalWindowDynamic::drawFlagMarks(Canvas& canvas, const DrawPen& pen, const uint8_t* flags, int start, int end) const
{
    CanvasStateGuard keep(canvas);
    canvas.setPen(pen);
    const int h = canvas.measure().height(GraphFont::Axis);
    bool drawn = false;
    int last = 0;
    for (int i = start; i <= end; ++i) {
        if (flags[i] != 1) {
            continue;
        }
        const int p = xPixel(i);
        // Neighbouring points often share a pixel column when the data are dense, and one stroke
        // per column is enough. The drawn flag is needed because the initial 0 in last could be a
        // real pixel.
        if (drawn && p == last) {
            continue;
        }
        canvas.moveTo(p, plotRect.top + 1);
        canvas.lineTo(p, plotRect.top + 3 * h / 2);
        drawn = true;
        last = p;
    }
}

// Each tick starts at its point and leads away from the origin. The pen stays selected afterwards,
// as no state guard is held here.
void SignalWindowDynamic::drawFlagTicks(Canvas& canvas, const DrawPen& pen, const double* x, const double* y,
    const uint8_t* flags, int start, int end) const
{
    canvas.setPen(pen);
    const int h = canvas.measure().height(GraphFont::Axis);
    for (int i = start; i <= end; ++i) {
        // Tests the lowest bit, so other bits in the flag make no difference.
        if ((flags[i] & 1) == 0) {
            continue;
        }
        const GraphPoint p = pixelOf(x[i], y[i]);
        // The direction comes from the values, not the pixels. For h = 16 and the point (0, 1) the
        // angle is a quarter turn, giving dx = 0 and dy = -16; the sign flips because pixel rows
        // count downwards.
        const double a = std::atan2(y[i], x[i]);
        const int dx = static_cast<int>(h * std::cos(a));
        const int dy = -static_cast<int>(h * std::sin(a));
        GraphPoint tip { p.x + dx, p.y + dy };
        if (!(plotRect.left <= tip.x && tip.x < plotRect.right && plotRect.top <= tip.y && tip.y < plotRect.bottom)) {
            // A tick that would end outside the plot is turned round to point towards the origin.
            tip = { p.x - dx, p.y - dy };
        }
        canvas.moveTo(p.x, p.y);
        canvas.lineTo(tip.x, tip.y);
    }
}

// Shows which way the curve leaves its first point. Fewer than two points, or a chosen point equal
// to the first, give no direction and no arrow.
void SignalWindowDynamic::drawDirectionArrow(Canvas& canvas, const double* x, const double* y, int count, double rangeLow,
    double rangeHigh, int length, const DrawPen& pen) const
{
    if (count < 2) {
        return;
    }
    const double d = std::fabs(rangeHigh - rangeLow) / 10.0;
    int i = 1;
    // Looks for the first point more than a tenth of the range away, so jitter around the start
    // does not set the direction. For a range of -5 to 5 that is a distance above 1; if none is
    // that far, the last point is used.
    while (i < count - 1 && !(std::hypot(x[i] - x[0], y[i] - y[0]) > d)) {
        ++i;
    }
    const double dx = x[i] - x[0];
    const double dy = y[i] - y[0];
    if (dx == 0.0 && dy == 0.0) {
        return;
    }
    const double theta = std::atan2(dy, dx);
    const GraphPoint p = pixelOf(x[0], y[0]);
    // The barbs end at four fifths of the length, 0.2 radians to either side as seen from the
    // first point: a length of 20 puts the tip at 20 and the barb ends at 16.
    const int barb = length - length / 5;
    auto point = [&](int l, double angle) {
        return GraphPoint { p.x + static_cast<int>(l * std::cos(angle)), p.y - static_cast<int>(l * std::sin(angle)) };
    };
    const GraphPoint tip = point(length, theta);
    const GraphPoint barb1 = point(barb, theta - 0.2);
    const GraphPoint barb2 = point(barb, theta + 0.2);
    canvas.setPen(pen);
    canvas.moveTo(p.x, p.y);
    canvas.lineTo(tip.x, tip.y);
    canvas.lineTo(barb1.x, barb1.y);
    canvas.moveTo(tip.x, tip.y);
    canvas.lineTo(barb2.x, barb2.y);
}

// The baseline is the zero line, or the plot's bottom when zero lies below it. The height is
// negative because it points up: top 100 and baseline 300 give -160, so the box top is at 140.
void SignalWindowDynamic::drawWindowBox(Canvas& canvas, double a, double b) const
{
    const int y0 = std::min(yPixel(0.0), plotRect.bottom);
    const int h = (plotRect.top - y0) * 80 / 100;
    const int xa = xPixel(a);
    const int xb = xPixel(b);
    canvas.setPen(style.cursor);
    canvas.moveTo(xa, y0);
    canvas.lineTo(xa, y0 + h);
    canvas.lineTo(xb, y0 + h);
    canvas.lineTo(xb, y0);
    canvas.lineTo(xa, y0);
}

// A vertical edge at a, then a curve falling pixel by pixel up to c; b enters through its pixel
// distance from a, which sets the decay factor. Baseline and height are those of drawWindowBox.
void SignalWindowDynamic::drawExponentialWindow(Canvas& canvas, double a, double b, double c) const
{
    const int y0 = std::min(yPixel(0.0), plotRect.bottom);
    const int h = (plotRect.top - y0) * 80 / 100;
    const int xa = xPixel(a);
    canvas.setPen(style.cursor);
    canvas.moveTo(xa, y0);
    canvas.lineTo(xa, y0 + h);
    // Without an upward edge whose top lies below pixel row 0, there is no curve to draw.
    if (y0 + h >= y0 || y0 + h <= 0) {
        return;
    }
    double amplitude = -h;
    const double k = k6200::decayFactor(xPixel(b) - xa);
    const int xc = xPixel(c);
    for (int x = xa + 1; x <= xc; ++x) {
        // The amplitude stays a double and is truncated just for drawing, since rounding it at
        // every pixel would distort the decay. From 160 with a factor of 0.99 the first step is
        // 158.4, drawn 158 pixels above the baseline.
        amplitude *= k;
        canvas.lineTo(x, y0 - static_cast<int>(amplitude));
    }
}

void SignalWindowDynamic::drawVectorFromOrigin(Canvas& canvas, const DrawPen& pen, double x, double y) const
{
    // Either coordinate holding the no-value marker suppresses the whole vector.
    if (x >= DBL_MAX || y >= DBL_MAX) {
        return;
    }
    CanvasStateGuard keep(canvas);
    canvas.setPen(pen);
    const GraphPoint origin = pixelOf(0.0, 0.0);
    const GraphPoint p = pixelOf(x, y);
    canvas.moveTo(origin.x, origin.y);
    canvas.lineTo(p.x, p.y);
}

void SignalWindowDynamic::drawDot(
    Canvas& canvas, double x, double y, int radius, const DrawPen& pen, const DrawBrush& brush) const
{
    canvas.setPen(pen);
    canvas.setBrush(brush);
    const GraphPoint p = pixelOf(x, y);
    canvas.ellipse({ p.x - radius, p.y - radius, p.x + radius, p.y + radius });
}

// Points up at the index from below the plot, filled and outlined with the caller's brush and pen.
// An axisGap of 6 gives s = 4: the apex is 2 pixels under the plot and the base 7 pixels lower, 8
// wide.
void SignalWindowDynamic::drawIndexTriangle(Canvas& canvas, double x) const
{
    const int s = axisGap / 2 + 1;
    const int b = xPixel(static_cast<int>(x + 0.5));
    const int bottom = plotRect.bottom;
    const GraphPoint corners[] = { { b - s, bottom + 2 * s + 1 }, { b, bottom + 2 }, { b + s, bottom + 2 * s + 1 } };
    canvas.polygon(corners);
}

void SignalWindowDynamic::drawBarCursor(Canvas& canvas, int index, double y, int xEnd) const
{
    drawBarCursorLines(canvas, index, y, nullptr, xEnd);
}

void SignalWindowDynamic::drawBarCursorWithLevel(Canvas& canvas, int index, double y, double y2, int xEnd) const
{
    drawBarCursorLines(canvas, index, y, &y2, xEnd);
}

// The bar is drawn with the pen and brush the caller has selected, before the cursor pen replaces
// them for the lines. A null level means no second horizontal line.
void SignalWindowDynamic::drawBarCursorLines(Canvas& canvas, int index, double y, const double* level, int xEnd) const
{
    const Transform& xt = xAxis.pixels();
    const int left = xPixel(index);
    const int right = xPixel(index + 1);
    const int top = yPixel(y);
    const int base = yAxis.pixelStart() + 1;
    // Half the bar's drawn width, which puts the vertical line in its middle: 9 pixels per index
    // give (9 - 1) / 2 = 4, the centre of the pixels left to left + 8.
    const int halfStep = static_cast<int>(xt.toPixelF(1.0) - xt.toPixelF(0.0) - 1.0) / 2;
    // A bar too narrow for a rectangle becomes a plain vertical stroke, so it still shows when
    // several indices crowd together.
    if (left < right - 1) {
        canvas.rectangle({ left, top, right - 1, base });
    } else {
        canvas.moveTo(left, top);
        canvas.lineTo(left, base);
    }
    canvas.setPen(style.cursor);
    canvas.moveTo(xAxis.pixelStart(), top);
    canvas.lineTo(xEnd, top);
    if (level != nullptr) {
        const int p = yPixel(*level);
        canvas.moveTo(xAxis.pixelStart(), p);
        canvas.lineTo(xEnd, p);
    }
    canvas.moveTo(left + halfStep, base);
    canvas.lineTo(left + halfStep, yAxis.pixelEnd());
}
