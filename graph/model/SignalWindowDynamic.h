#pragma once

// A plotting area with an X and a Y axis: the curves, axes, grids, cursors and marks of the
// graphs are drawn through it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "graph/model/GraphAxis.h"
#include "graph/model/SignalWindow.h"

class SignalWindowDynamic : public SignalWindow {
public:
    void layout(const TextMeasure& measure, const PixelRect& rect, int lines, bool withAxes);
    // Degrees on the Y axis, 0..360 folded or -180..180 (the "phase range" setting).
    void setPhaseAxis(bool range0To360);

    // Cursor steps over sample indexes: by samples (stepMode on a linear X axis) or by pixel
    // columns, in peak mode landing on the largest sample of the column.
    int nextCursorIndex(const double* values, int lowest, int highest, int cursor, int windowStart, int windowEnd,
        int repeats, bool stepMode, bool fine) const;
    int previousCursorIndex(const double* values, int lowest, int highest, int cursor, int windowStart, int windowEnd,
        int repeats, bool stepMode, bool fine) const;
    int cursorStride(int windowLength, int repeats, bool fine) const;
    // The index of the first stored X value at least `pixels` right (left) of the selected one.
    bool nextIndexByPixels(const double* xValues, int selected, int before, int after, int count, int pixels, int& out) const;
    bool previousIndexByPixels(const double* xValues, int selected, int before, int after, int count, int pixels, int& out) const;

    // Curves; values over the index start..end (inclusive) or (x, y) pairs.
    void drawCurve(Canvas& canvas, const DrawPen& pen, const double* values, int start, int end) const;
    void drawMinMaxEnvelope(Canvas& canvas, const DrawPen& pen, const double* lower, const double* upper, int start, int end) const;
    void drawPeakEnvelope(Canvas& canvas, const DrawPen& pen, const double* values, int start, int end) const;
    void drawStems(Canvas& canvas, const DrawPen& pen, const double* values, int start, int end) const;
    void drawXYCurve(Canvas& canvas, const DrawPen& pen, const DrawBrush& brush, const double* x, const double* y, int start,
        int end, bool allDots) const;
    void drawXYTrace(Canvas& canvas, const DrawPen& pen, const DrawBrush& brush, const double* x, const double* y, int start,
        int end, bool dots) const;
    void drawFlaggedXYCurve(Canvas& canvas, const DrawPen& pen, const DrawBrush& brush, const double* x, const double* y,
        const uint8_t* flags, int start, int end) const;
    void drawXYPolyline(Canvas& canvas, const DrawPen& pen, const double* x, const double* y, int start, int end) const;
    void drawValueBars(Canvas& canvas, const DrawPen& pen, const DrawBrush& brush, const double* values, int start, int end) const;
    // These draw in the canvas's current pen and brush.
    void drawBandBars(Canvas& canvas, const double* values, int start, int end) const;
    void drawBarInRect(Canvas& canvas, const PixelRect& rect, double value) const;
    void drawLevelSteps(Canvas& canvas, const double* values, int start, int end) const;

    // Axes: the line, a 5-pixel mark per tick and its label; the label lists are the axes' own.
    void drawXAxisAt(Canvas& canvas, const GraphAxis& axis, int y) const;
    void drawYAxisAt(Canvas& canvas, const GraphAxis& axis, int x) const;
    // These lay the ticks out first; rect is the plot rectangle.
    void drawXAxis(Canvas& canvas, const PixelRect& rect);
    void drawYAxis(Canvas& canvas, const PixelRect& rect);
    // Elapsed seconds: true when the range was short enough for plain seconds.
    bool drawXAxisStyle4(Canvas& canvas, const PixelRect& rect);
    // Calendar labels of seconds after the base time.
    void drawXAxisStyle5(Canvas& canvas, const PixelRect& rect, const FILETIME& base);
    void drawYAxisStyle5(Canvas& canvas, const PixelRect& rect, const FILETIME& base);
    void drawTicksAt(Canvas& canvas, const std::vector<TickLabel>& ticks, int y) const;
    // The axes' units in the axis font on the canvas's background colour: the X unit at the axis
    // end (bottom right in the plot), the Y unit at the plot's top left, a line's height right of
    // a Y label on its row, beside which it would read as part of that label ("20 mm/s"); in a
    // plot too low for them, in the left margin. Call after the Y axis is drawn.
    void drawAxisUnits(Canvas& canvas, std::wstring_view xUnit, std::wstring_view yUnit) const;
    // The text line of a right-aligned read-out in the font: the top one, or the first below the
    // Y unit where the read-out would come within two spaces of it.
    int readoutLine(const TextMeasure& measure, GraphFont font, std::wstring_view readout, std::wstring_view yUnit) const;
    // The cursor read-out right-aligned in the read-out font and the status text on the line below,
    // in the warning colour, on the canvas's background colour; either may be empty.
    void drawReadoutAndStatus(Canvas& canvas, std::wstring_view readout, std::wstring_view status, std::wstring_view yUnit,
        uint32_t colour, uint32_t warningColour) const;
    // An index axis with centred labels and two extra marks (those at x > 0).
    void drawXAxisWithMarks(Canvas& canvas, const std::vector<TickLabel>& ticks, int xEnd, int mark1X,
        std::wstring_view mark1Text, int mark2X, std::wstring_view mark2Text) const;
    // Labels of bands with centre values (ascending), as many as fit, aligned on the band nearest
    // 1000; empty when even the widest stride overlaps.
    void makeIndexTicks(std::vector<TickLabel>& ticks, const TextMeasure& measure, const double* values, int count,
        int first, int last, int mode) const;
    // Grid lines at the ticks, solid at zero; the dotted ones only with allLines.
    void drawXGrid(Canvas& canvas, const PixelRect& rect, bool allLines) const;
    void drawYGrid(Canvas& canvas, const PixelRect& rect, bool allLines) const;

    // Lines at values: vertical ones over the plot height below the Y unit's row, where a plot has
    // room for its units (only inside the X span), horizontal ones over its width.
    void drawVerticalLineAt(Canvas& canvas, double x) const;
    void drawCursorLine(Canvas& canvas, const DrawPen& pen, double x) const;
    // At start + k period, k = 1..n (inside the X span).
    void drawPeriodMarks(Canvas& canvas, const DrawPen& pen, double start, double period, int n) const;
    // At centre +- k spacing, k = 1..n; not at the centre.
    void drawSidebandLines(Canvas& canvas, const DrawPen& pen, double centre, double spacing, int n) const;
    void drawHorizontalLineAt(Canvas& canvas, double y) const;
    void drawLevelLine(Canvas& canvas, const DrawPen& pen, double y) const;
    void drawLimitLine(Canvas& canvas, const DrawPen& pen, double y) const { drawLevelLine(canvas, pen, y); }
    void drawLevelSegment(Canvas& canvas, int x1, int x2, double y) const;

    // The cursor's values beside the point (x above, y below, both above without room below).
    void drawCursorValues(Canvas& canvas, double x, double y, bool showX, bool showY) const;
    void drawCursorCross(Canvas& canvas, const DrawPen& pen, double x, double y, bool showX, bool showY) const;
    // A caption (and the X value) at the top of a vertical line at the index nearest x, kept
    // inside the plot; in the caller's centred alignment, font and pen.
    void drawLabelledMark(Canvas& canvas, std::wstring_view caption, double x, bool showValue) const;

    void drawTriggerMark(Canvas& canvas, int index) const;
    // A short stroke under the plot top at each index whose flag byte is 1, one per pixel.
    void drawFlagMarks(Canvas& canvas, const DrawPen& pen, const uint8_t* flags, int start, int end) const;
    // Strokes along the direction from the origin at each flagged (x, y) sample.
    void drawFlagTicks(Canvas& canvas, const DrawPen& pen, const double* x, const double* y, const uint8_t* flags,
        int start, int end) const;
    // An arrowhead of length L at the start of an orbit, pointing where it goes.
    void drawDirectionArrow(Canvas& canvas, const double* x, const double* y, int count, double rangeLow, double rangeHigh,
        int length, const DrawPen& pen) const;
    // The analysis window over a waveform: a box from index a to b, or an exponential decay from
    // a falling to 5 % at b, drawn up to c.
    void drawWindowBox(Canvas& canvas, double a, double b) const;
    void drawExponentialWindow(Canvas& canvas, double a, double b, double c) const;
    void drawVectorFromOrigin(Canvas& canvas, const DrawPen& pen, double x, double y) const;
    void drawDot(Canvas& canvas, double x, double y, int radius, const DrawPen& pen, const DrawBrush& brush) const;
    // A small arrowhead under the plot pointing at the index nearest x.
    void drawIndexTriangle(Canvas& canvas, double x) const;
    // The selected bar of a band graph and its level lines to the axis.
    void drawBarCursor(Canvas& canvas, int index, double y, int xEnd) const;
    void drawBarCursorWithLevel(Canvas& canvas, int index, double y, double y2, int xEnd) const;

    int xPixel(double x) const { return xAxis.pixels().toPixel(x); }
    int yPixel(double y) const { return yAxis.pixels().toPixel(y); }
    GraphPoint pixelOf(double x, double y) const { return { xPixel(x), yPixel(y) }; }

    GraphAxis xAxis;
    GraphAxis yAxis;

private:
    void drawBarCursorLines(Canvas& canvas, int index, double y, const double* level, int xEnd) const;
    int yUnitLeft(const TextMeasure& measure) const;
    bool hasRoomForUnits(const TextMeasure& measure) const;
    int unitRowBottom(const TextMeasure& measure) const;
    // Cursors and marks start here, so they never run into the Y unit or the read-out beside it.
    int verticalLineTop(const TextMeasure& measure) const;
};

// Moves past the samples whose x or y is the no-value marker; true while i <= end.
bool skipNoValueSamples(const double* x, const double* y, int& i, int end);

// A dot of radius 3 around a point.
void dotAt(Canvas& canvas, GraphPoint p);

// Index of the value nearest x in an ascending array; of two equally near, the lower; -1 for none.
int findNearestIndex(double x, const double* values, int count);
