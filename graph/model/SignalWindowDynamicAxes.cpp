// Axes, grids and index labels of SignalWindowDynamic.

#include <algorithm>

#include "core/util/AxisLabelText.h"
#include "graph/model/SignalWindowDynamic.h"

namespace {

// Tick length in pixels, and also the distance from the axis line to its labels. The unit
// placement in yUnitLeft and drawAxisUnits counts on the same distance, so a change here moves
// labels and units together.
constexpr int markLength = 5;
// The units keep this far inside the plot's frame, so they do not read as touching it.
constexpr int unitInset = 2;
// The lines of the axis font a plot needs to draw its units.
constexpr int unitsLeastLines = 6;

} // namespace

// Does no layout of its own: it draws the ticks the axis holds, so a caller runs one of the layout
// methods first. Here labelPosition is the left edge of the text, already worked out by the
// layout, and not the tick's own column.
void SignalWindowDynamic::drawXAxisAt(Canvas& canvas, const GraphAxis& axis, int y) const
{
    CanvasStateGuard keep(canvas);
    canvas.setPen(style.axis);
    canvas.setFont(GraphFont::Axis);
    canvas.setTextBackground(false);
    canvas.moveTo(axis.pixelStart(), y);
    canvas.lineTo(axis.pixelEnd(), y);
    for (const TickLabel& tick : axis.ticks().labels()) {
        canvas.moveTo(tick.tickPixel, y);
        canvas.lineTo(tick.tickPixel, y + markLength);
        canvas.text(tick.labelPosition, y + markLength, tick.text, TextAlign::Left | TextAlign::Top);
    }
}

void SignalWindowDynamic::drawYAxisAt(Canvas& canvas, const GraphAxis& axis, int x) const
{
    CanvasStateGuard keep(canvas);
    canvas.setPen(style.axis);
    canvas.setFont(GraphFont::Axis);
    canvas.setTextBackground(false);
    canvas.moveTo(x, axis.pixelStart());
    canvas.lineTo(x, axis.pixelEnd());
    for (const TickLabel& tick : axis.ticks().labels()) {
        canvas.moveTo(x, tick.tickPixel);
        canvas.lineTo(x - markLength, tick.tickPixel);
        // labelPosition is the top edge of the text here. yUnitLeft depends on that when it takes
        // a label to fill the rows from labelPosition to labelPosition plus the font height.
        canvas.text(x - markLength, tick.labelPosition, tick.text, TextAlign::Right | TextAlign::Top);
    }
}

void SignalWindowDynamic::drawXAxis(Canvas& canvas, const PixelRect& rect)
{
    // The layout has to come before the drawing. It also decides where drawXGrid puts its lines,
    // since that reads the same ticks; a grid drawn earlier would follow the previous layout.
    xAxis.layoutTicks(canvas.measure());
    drawXAxisAt(canvas, xAxis, rect.bottom + 1);
}

void SignalWindowDynamic::drawYAxis(Canvas& canvas, const PixelRect& rect)
{
    yAxis.layoutTicks(canvas.measure());
    drawYAxisAt(canvas, yAxis, rect.left - 1);
}

// The result is what layoutElapsedTicks reported, handed on unchanged; the axis is drawn in either
// case.
bool SignalWindowDynamic::drawXAxisStyle4(Canvas& canvas, const PixelRect& rect)
{
    const bool plain = xAxis.layoutElapsedTicks(canvas.measure());
    drawXAxisAt(canvas, xAxis, rect.bottom + 1);
    return plain;
}

void SignalWindowDynamic::drawXAxisStyle5(Canvas& canvas, const PixelRect& rect, const FILETIME& base)
{
    xAxis.layoutDateTicks(canvas.measure(), base);
    drawXAxisAt(canvas, xAxis, rect.bottom + 1);
}

void SignalWindowDynamic::drawYAxisStyle5(Canvas& canvas, const PixelRect& rect, const FILETIME& base)
{
    yAxis.layoutDateTicks(canvas.measure(), base);
    drawYAxisAt(canvas, yAxis, rect.left - 1);
}

// Sets no pen, font or text background and draws no axis line, so the caller prepares the canvas.
// The labels start at labelPosition, whereas drawXAxisWithMarks centres them on it; a tick list
// made for one is misplaced by the other.
void SignalWindowDynamic::drawTicksAt(Canvas& canvas, const std::vector<TickLabel>& ticks, int y) const
{
    for (const TickLabel& tick : ticks) {
        canvas.moveTo(tick.tickPixel, y);
        canvas.lineTo(tick.tickPixel, y + markLength);
        canvas.text(tick.labelPosition, y + markLength, tick.text, TextAlign::Left | TextAlign::Top);
    }
}

int SignalWindowDynamic::yUnitLeft(const TextMeasure& measure) const
{
    // A Y label on the unit's row ends a mark's length left of the axis: the unit keeps a line's
    // height from it, so the two do not read as one label.
    const int height = measure.height(GraphFont::Axis);
    const int top = plotRect.top;
    // Both comparisons are strict, so a label that just touches the row does not count. With top
    // 20 and height 12, a label at 8 ends at 20 and is ignored, while one at 9 reaches 21 and
    // moves the unit. The Y axis must have its current ticks by now.
    const bool besideLabel = std::any_of(yAxis.ticks().labels().begin(), yAxis.ticks().labels().end(),
        [&](const TickLabel& tick) { return tick.labelPosition < top + height && tick.labelPosition + height > top; });
    const int corner = plotRect.left + 2 * unitInset;
    // With the plot's left at 50 and a height of 12, the unit moves to 50 - 1 - 5 + 12 = 56, past
    // the corner at 54. With a height of 8 the sum is 52, and the maximum below keeps the unit at
    // 54.
    const int x = besideLabel ? plotRect.left - 1 - markLength + height : corner;
    return std::max(x, corner);
}

// A font height of 12 asks for a plot of at least 72 pixels. drawAxisUnits and verticalLineTop
// both decide by this test, so lines give way to the unit row just when the units are drawn inside
// the plot.
bool SignalWindowDynamic::hasRoomForUnits(const TextMeasure& measure) const
{
    // A plot a few lines low has no room for them clear of its ticks and its curve; its read-out
    // names them.
    return plotRect.bottom - plotRect.top >= unitsLeastLines * measure.height(GraphFont::Axis);
}

int SignalWindowDynamic::unitRowBottom(const TextMeasure& measure) const
{
    return plotRect.top + unitInset + measure.height(GraphFont::Axis);
}

// With the plot's top at 20 and a font height of 12, the unit row ends at 34 and a line starts at
// 36. On a low plot the units stand in the margin, so the line may use the full height.
int SignalWindowDynamic::verticalLineTop(const TextMeasure& measure) const
{
    return hasRoomForUnits(measure) ? unitRowBottom(measure) + unitInset : plotRect.top;
}

// Call it after the Y axis has been laid out, because yUnitLeft looks for a label beside the unit.
// An empty unit is skipped without affecting the other.
void SignalWindowDynamic::drawAxisUnits(Canvas& canvas, std::wstring_view xUnit, std::wstring_view yUnit) const
{
    CanvasStateGuard keep(canvas);
    canvas.setFont(GraphFont::Axis);
    // On the graph's background, so that the grid and the marks pass beneath them.
    canvas.setTextBackground(true, canvas.backgroundColour());
    if (!hasRoomForUnits(canvas.measure())) {
        // A low plot has no room for them clear of its ticks and its curve: they stand in the
        // left margin, left of the Y labels, the Y unit level with the plot's top and the X unit
        // on the row of the X labels.
        const int left = textRect.left + unitInset;
        if (!yUnit.empty()) {
            canvas.text(left, plotRect.top, yUnit, TextAlign::Left | TextAlign::Top);
        }
        if (!xUnit.empty()) {
            canvas.text(left, plotRect.bottom + 1 + markLength, xUnit, TextAlign::Left | TextAlign::Top);
        }
        return;
    }
    if (!xUnit.empty()) {
        canvas.text(plotRect.right - 1 - unitInset, plotRect.bottom - 1 - unitInset, xUnit,
            TextAlign::Right | TextAlign::Bottom);
    }
    if (!yUnit.empty()) {
        canvas.text(yUnitLeft(canvas.measure()), plotRect.top + unitInset, yUnit, TextAlign::Left | TextAlign::Top);
    }
}

// Tells how many lines the right-aligned read-out must move down to stay clear of the Y unit; 0
// means that it can stay on the first line.
int SignalWindowDynamic::readoutLine(const TextMeasure& measure, GraphFont font, std::wstring_view readout,
    std::wstring_view yUnit) const
{
    if (yUnit.empty() || readout.empty()) {
        return 0;
    }
    // At least 1, because the height is a divisor in the result.
    const int lineHeight = std::max(measure.height(font), 1);
    const int unitBottom = unitRowBottom(measure);
    const bool sameRow = textRect.top < unitBottom && textRect.top + lineHeight > plotRect.top;
    const int unitRight = yUnitLeft(measure) + measure.width(GraphFont::Axis, yUnit);
    const int readoutLeft = textRect.right - measure.width(font, readout);
    // Two spaces of the read-out's font are the least gap allowed on a shared row. If it is
    // missing, the division below rounds up: a unit bottom of 34, a text top of 20 and lines of 16
    // give (14 + 15) / 16 = 1. As sameRow puts the text top above the unit's bottom, that result
    // is never 0.
    if (!sameRow || readoutLeft - unitRight >= measure.width(font, L"  ")) {
        return 0;
    }
    // The first line below the unit.
    return (unitBottom - textRect.top + lineHeight - 1) / lineHeight;
}

// The Y unit is not drawn here; it serves to find the free line. The status stays one line below
// the read-out's place even when the read-out is empty, so it does not jump as the read-out comes
// and goes.
void SignalWindowDynamic::drawReadoutAndStatus(Canvas& canvas, std::wstring_view readout, std::wstring_view status,
    std::wstring_view yUnit, uint32_t colour, uint32_t warningColour) const
{
    CanvasStateGuard keep(canvas);
    canvas.setFont(GraphFont::Readout);
    // On the graph's background, so that the grid, the cursor and the marks pass beneath them.
    canvas.setTextBackground(true, canvas.backgroundColour());
    const int line = readoutLine(canvas.measure(), GraphFont::Readout, readout, yUnit);
    if (!readout.empty()) {
        canvas.setTextColour(colour);
        drawTextLineRight(canvas, readout, line);
    }
    if (!status.empty()) {
        canvas.setTextColour(warningColour);
        drawTextLineRight(canvas, status, line + 1);
    }
}

// Expects ticks whose labelPosition is the centre of the label, as makeIndexTicks produces them.
// The caller chooses where the axis line ends through xEnd.
void SignalWindowDynamic::drawXAxisWithMarks(Canvas& canvas, const std::vector<TickLabel>& ticks, int xEnd, int mark1X,
    std::wstring_view mark1Text, int mark2X, std::wstring_view mark2Text) const
{
    CanvasStateGuard keep(canvas);
    canvas.setPen(style.axis);
    canvas.setFont(GraphFont::Axis);
    canvas.setTextBackground(false);
    const int y = plotRect.bottom + 1;
    const int y2 = y + markLength;
    canvas.moveTo(xAxis.pixelStart() - 2, y);
    canvas.lineTo(xEnd, y);
    auto mark = [&](int x, std::wstring_view text) {
        canvas.moveTo(x, y);
        canvas.lineTo(x, y2);
        canvas.text(x, y2, text, TextAlign::HCentre | TextAlign::Top);
    };
    for (const TickLabel& tick : ticks) {
        canvas.moveTo(tick.tickPixel, y);
        canvas.lineTo(tick.tickPixel, y2);
        canvas.text(tick.labelPosition, y2, tick.text, TextAlign::HCentre | TextAlign::Top);
    }
    // A mark position of 0 or less means that there is no mark.
    if (mark1X > 0) {
        mark(mark1X, mark1Text);
    }
    if (mark2X > 0) {
        mark(mark2X, mark2Text);
    }
}

// Labels bands by index, widening the stride until no label runs into its neighbour, and leaves
// the list empty if no stride below count fits. The range first to last must lie within values, as
// it is not checked here.
void SignalWindowDynamic::makeIndexTicks(std::vector<TickLabel>& ticks, const TextMeasure& measure, const double* values,
    int count, int first, int last, int mode) const
{
    ticks.clear();
    const Transform& x = xAxis.pixels();
    // The distance from a band's left edge to its middle: bands 21 pixels wide give (21 - 1) / 2 =
    // 10.
    const int half = static_cast<int>(x.toPixelF(1.0) - x.toPixelF(0.0) - 1.0) / 2;
    const int sample = measure.width(GraphFont::Axis, L"888");
    // How many labels as wide as the sample fit along the axis: a span of 600 and a width of 24
    // give 25, so 100 values start from a stride request of 4.
    const int n = sample > 0 ? (xAxis.spanEnd() - xAxis.spanStart()) / sample : 0;
    if (n <= 0 || count <= 0) {
        return;
    }
    // With fewer values than places the request is 0, so bandLabelStride must still return at
    // least 1: the stride is a divisor below. It must also return more than it is given, or the
    // retry at the end of the loop would never finish.
    int step = bandLabelStride(count / n, mode);
    std::wstring text;
    while (step < count) {
        int firstLabelled = first;
        if (step != 1) {
            const int nearest = findNearestIndex(1000.0, values, count);
            // Shifts the start so that the value nearest 1000 falls on the stride. With first 0,
            // nearest 17 and step 3 the labels begin at 2 and reach 17. Adding step before the
            // second remainder keeps the shift positive when nearest lies before first: 2 against
            // 6 gives -1, then 2, so labelling begins at 8.
            firstLabelled = first + ((nearest - first) % step + step) % step;
        }
        if (firstLabelled > last) {
            return;
        }
        int leftLimit = textRect.left;
        const int rightLimit = textRect.right + 1;
        bool overlapped = false;
        for (int i = firstLabelled; i <= last; i += step) {
            const int p = xPixel(i) + half;
            text.clear();
            writeAxisLabelText(text, values[i], mode);
            const int w = measure.width(GraphFont::Axis, text);
            // Touching is allowed, overlapping is not: a label 24 wide centred on 30 ends at 42,
            // so the next may begin at 42 but not at 41. The first label is held to the left edge
            // of the text area in the same way.
            if (p - w / 2 < leftLimit) {
                overlapped = true;
                break;
            }
            leftLimit = p + w / 2;
            // A label that passes the right edge is left out without forcing a wider stride.
            if (p + w / 2 <= rightLimit) {
                ticks.push_back({ text, p, p, false });
            }
        }
        if (!overlapped) {
            return;
        }
        // Labels already accepted at the narrower stride must go, or they would mix with those of
        // the next attempt.
        ticks.clear();
        step = bandLabelStride(step, mode);
    }
}

void SignalWindowDynamic::drawXGrid(Canvas& canvas, const PixelRect& rect, bool allLines) const
{
    for (const TickLabel& tick : xAxis.ticks().labels()) {
        // A line on the plot's left edge would run right beside the Y axis, so it is skipped. The
        // zero line is drawn even when allLines is off.
        if (tick.tickPixel == rect.left || (!tick.zero && !allLines)) {
            continue;
        }
        canvas.setPen(tick.zero ? style.solidGrid : style.grid);
        canvas.moveTo(tick.tickPixel, rect.bottom);
        canvas.lineTo(tick.tickPixel, rect.top);
    }
    canvas.setPen(style.grid);
}

void SignalWindowDynamic::drawYGrid(Canvas& canvas, const PixelRect& rect, bool allLines) const
{
    for (const TickLabel& tick : yAxis.ticks().labels()) {
        if (tick.tickPixel == rect.bottom || (!tick.zero && !allLines)) {
            continue;
        }
        canvas.setPen(tick.zero ? style.solidGrid : style.grid);
        canvas.moveTo(rect.left - 1, tick.tickPixel);
        canvas.lineTo(rect.right, tick.tickPixel);
    }
    // The pen was switched for the zero line. No state guard is used here, so the caller is left
    // with the ordinary grid pen, whichever tick came last.
    canvas.setPen(style.grid);
}
