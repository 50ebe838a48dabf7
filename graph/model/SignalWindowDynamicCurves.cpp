// The curve drawing of SignalWindowDynamic. Curves with more samples than the plot has pixel
// columns are decimated per column: the line enters a column at its first sample, strokes to the
// column's minimum and maximum (and its last sample when the next column follows), so the extremes
// of every column stay visible at a few strokes per column.

#include <algorithm>
#include <cfloat>

#include "graph/model/SignalWindowDynamic.h"

namespace {

// One column at a time of a decimated line. Monotonic Y axes compare values and map only the
// strokes; the folding phase axis compares the drawn pixels instead.
class ColumnLine {
public:
    // On an axis that is not monotonic the largest value need not be the highest pixel, so the
    // levels kept are pixels there and values otherwise. pixel() turns either kind into a row.
    ColumnLine(Canvas& canvas, const Transform& y)
        : canvas_(canvas)
        , y_(y)
        , byPixel_(!y.isMonotonic())
    {
    }

    bool inRun() const { return inRun_; }

    // The next valid sample of a run at pixel column x.
    void sample(int x, double v)
    {
        const double level = byPixel_ ? y_.toPixel(v) : v;
        // Within a column nothing is drawn; the sample just updates the extremes, and the strokes
        // wait until the column is closed.
        if (inRun_ && x == column_) {
            last_ = level;
            min_ = level < min_ ? level : min_;
            max_ = level > max_ ? level : max_;
            return;
        }
        startColumn(x, level, level, level, level);
    }

    // A whole column of valid samples at once; x differs from the current column.
    void column(int x, double first, double lowest, double highest, double last)
    {
        // Opens a new column without comparing x, so a second call for the same x would draw that
        // column twice instead of merging it.
        startColumn(x, first, lowest, highest, last);
    }

    // An invalid sample or the end: the column is closed without its last sample.
    void endRun()
    {
        // Does nothing outside a run, so several invalid samples in a row, or a final call after
        // one, are harmless. The last sample needs no stroke because no line leaves from it.
        if (inRun_) {
            close(false);
            inRun_ = false;
        }
    }

private:
    int pixel(double level) const { return byPixel_ ? static_cast<int>(level) : y_.toPixel(level); }

    void startColumn(int x, double first, double lowest, double highest, double last)
    {
        const bool continuing = inRun_;
        // The old column must be closed before its fields are overwritten. Its last stroke ends at
        // its last sample, from where the line goes on to the new column; a new run moves there
        // without a line.
        if (continuing) {
            close(true);
        }
        column_ = x;
        first_ = first;
        min_ = lowest;
        max_ = highest;
        last_ = last;
        inRun_ = true;
        if (continuing) {
            canvas_.lineTo(x, pixel(first));
        } else {
            canvas_.moveTo(x, pixel(first));
        }
    }

    // Follows the pen and omits strokes that would go nowhere. First 3, minimum 1, maximum 7 and
    // last 4 give strokes to 1, 7 and 4; a column with a single sample gives none. The order
    // matters, as each test assumes that the pen stands at the level before it.
    void close(bool withLast)
    {
        if (min_ != first_) {
            canvas_.lineTo(column_, pixel(min_));
        }
        if (max_ != min_) {
            canvas_.lineTo(column_, pixel(max_));
        }
        if (withLast && last_ != max_) {
            canvas_.lineTo(column_, pixel(last_));
        }
    }

    Canvas& canvas_;
    const Transform& y_;
    bool byPixel_;
    bool inRun_ = false;
    int column_ = 0;
    double first_ = 0.0;
    double min_ = 0.0;
    double max_ = 0.0;
    double last_ = 0.0;
};

// The first index after i whose pixel differs from p, on an index axis of rising pixels.
int columnEnd(const TransformLin& x, int i, int p, int end)
{
    // From the pixel limit on, the remaining samples are taken as one column, with no search for
    // an end.
    if (p >= pixelLimit) {
        return end + 1;
    }
    const double slope = x.slope();
    const double offset = x.pixelOffset() + 0.5;
    // Truncation toward zero: pixel p >= 0 ends where the position reaches p + 1, a negative one
    // where it passes p.
    const double edge = p >= 0 ? p + 1 : p;
    // Solves the mapping for the index at which the pixel changes. With slope 0.25 and pixel
    // offset 0, pixel 10 ends at (11 - 0.5) / 0.25 = 42: index 41 maps to 10.75 and index 42 to
    // 11.
    double estimate = (edge - offset) / slope;
    // Clamped before the conversion to int, so a tiny slope cannot give an index out of range. The
    // lower bound i + 1 makes each call advance, on which the loop in drawCurve relies.
    estimate = std::clamp(estimate, static_cast<double>(i + 1), static_cast<double>(end) + 1.0);
    int j = static_cast<int>(estimate);
    // The estimate can be off through rounding, so toPixel has the last word: step back while the
    // sample before is already outside the column, then forward while samples still belong to it.
    while (j > i + 1 && x.toPixel(j - 1) != p) {
        --j;
    }
    while (j <= end && x.toPixel(j) == p) {
        ++j;
    }
    return j;
}

// The largest sample of each pixel column of an index axis; a column begins where the pixel grows.
template <typename Emit>
void forEachColumn(const SignalWindowDynamic& area, const double* values, int start, int end, Emit emit)
{
    // Reads the first sample unconditionally, so callers must rule out an empty range.
    int column = area.xPixel(start);
    double peak = values[start];
    for (int i = start + 1; i <= end; ++i) {
        const int x = area.xPixel(i);
        // A sample whose pixel is not larger stays in the current column, so the columns are
        // emitted in rising order.
        if (x > column) {
            emit(column, peak);
            column = x;
            peak = values[i];
        } else if (values[i] > peak) {
            peak = values[i];
        }
    }
    // The loop emits a column when the next one begins, so the last one is still pending here.
    emit(column, peak);
}

} // namespace

// Chooses between three ways: sample by sample for short ranges, column by column where the
// mapping can be inverted, and sample by sample through ColumnLine otherwise. An invalid sample
// breaks the line in each of them. The canvas keeps the given pen afterwards.
void SignalWindowDynamic::drawCurve(Canvas& canvas, const DrawPen& pen, const double* values, int start, int end) const
{
    canvas.setPen(pen);
    const Transform& xt = xAxis.pixels();
    const Transform& yt = yAxis.pixels();
    auto invalid = [&](int i) { return xt.isInvalidIndex(i) || yt.isInvalidValue(values[i]); };
    // Up to about four samples per pixel column are drawn directly: a plot 500 wide decimates once
    // end - start exceeds 2000.
    if (end - start <= 4 * plotWidth()) {
        bool inRun = false;
        for (int i = start; i <= end; ++i) {
            if (invalid(i)) {
                inRun = false;
                continue;
            }
            const int x = xt.toPixel(i);
            const int y = yt.toPixel(values[i]);
            if (inRun) {
                canvas.lineTo(x, y);
            } else {
                canvas.moveTo(x, y);
                inRun = true;
            }
        }
        return;
    }
    ColumnLine line(canvas, yt);
    const auto* linearX = dynamic_cast<const TransformLin*>(&xt);
    // columnEnd needs a rising linear mapping, and extremes found among raw values are the drawn
    // extremes on a monotonic Y axis alone. This path does not ask isInvalidIndex, so negative
    // indices are left to the general one.
    if (linearX != nullptr && linearX->slope() > 0.0 && yt.isMonotonic() && start >= 0) {
        // Rising index pixels: each column is a run of samples found from the mapping, scanned
        // for its extremes in one tight pass; only a column holding an invalid sample is walked
        // sample by sample.
        for (int i = start; i <= end;) {
            const int p = linearX->toPixel(i);
            const int j = columnEnd(*linearX, i, p, end);
            double lowest = values[i];
            double highest = values[i];
            for (int k = i + 1; k < j; ++k) {
                const double v = values[k];
                lowest = v < lowest ? v : lowest;
                highest = v > highest ? v : highest;
            }
            // Two tests stand for the whole column. This holds as long as the invalid values lie
            // beyond the valid range, never between two valid ones.
            if (!yt.isInvalidValue(lowest) && !yt.isInvalidValue(highest)) {
                line.column(p, values[i], lowest, highest, values[j - 1]);
            } else {
                for (int k = i; k < j; ++k) {
                    if (yt.isInvalidValue(values[k])) {
                        // Samples after the gap carry the same p, but the run has ended, so the
                        // next valid one moves the pen instead of joining across the gap.
                        line.endRun();
                    } else {
                        line.sample(p, values[k]);
                    }
                }
            }
            i = j;
        }
    } else {
        for (int i = start; i <= end; ++i) {
            if (invalid(i)) {
                line.endRun();
            } else {
                line.sample(xt.toPixel(i), values[i]);
            }
        }
    }
    // The strokes of the last column are still held back; without this call its extremes would be
    // missing.
    line.endRun();
}

void SignalWindowDynamic::drawMinMaxEnvelope(
    Canvas& canvas, const DrawPen& pen, const double* lower, const double* upper, int start, int end) const
{
    if (lower == nullptr || upper == nullptr || end < start) {
        return;
    }
    CanvasStateGuard keep(canvas);
    canvas.setPen(pen);
    int column = xPixel(start);
    canvas.moveTo(column, yPixel(lower[start]));
    canvas.lineTo(column, yPixel(upper[start]));
    // Up to about two samples per column, each draws its own stroke from lower to upper, linked to
    // the next by a slanted line.
    if (end - start <= 2 * plotWidth()) {
        for (int i = start + 1; i <= end; ++i) {
            const int x = xPixel(i);
            canvas.lineTo(x, yPixel(lower[i]));
            canvas.lineTo(x, yPixel(upper[i]));
        }
        return;
    }
    double lowest = lower[start];
    double highest = upper[start];
    for (int i = start + 1; i <= end; ++i) {
        const int x = xPixel(i);
        // The column is complete once the pixel grows. The extremes are reset to opposite limits,
        // so that the current sample, taken in just below, sets both of them for the new column.
        if (x > column) {
            canvas.lineTo(column, yPixel(lowest));
            canvas.lineTo(column, yPixel(highest));
            lowest = FLT_MAX;
            highest = -FLT_MAX;
            column = x;
        }
        lowest = std::min(lowest, lower[i]);
        highest = std::max(highest, upper[i]);
    }
    canvas.lineTo(column, yPixel(lowest));
    canvas.lineTo(column, yPixel(highest));
}

// Draws the column peaks as steps: each level is held for one column before the line goes to the
// next peak. From (10, 40) to (11, 30) it passes (11, 40), giving an upright edge; if the next
// column is 14, the line slants there from (11, 40).
void SignalWindowDynamic::drawPeakEnvelope(Canvas& canvas, const DrawPen& pen, const double* values, int start, int end) const
{
    if (end < start) {
        return;
    }
    CanvasStateGuard keep(canvas);
    canvas.setPen(pen);
    bool started = false;
    GraphPoint previous;
    forEachColumn(*this, values, start, end, [&](int x, double peak) {
        const GraphPoint p { x, yPixel(peak) };
        if (started) {
            canvas.lineTo(previous.x + 1, previous.y);
            canvas.lineTo(p.x, p.y);
        } else {
            canvas.moveTo(p.x, p.y);
            started = true;
        }
        previous = p;
    });
}

void SignalWindowDynamic::drawStems(Canvas& canvas, const DrawPen& pen, const double* values, int start, int end) const
{
    if (end < start) {
        return;
    }
    CanvasStateGuard keep(canvas);
    canvas.setPen(pen);
    const int y0 = yPixel(0.0);
    auto stem = [&](int x, double value) {
        canvas.moveTo(x, y0);
        canvas.lineTo(x, yPixel(value));
    };
    // With more samples than columns, stems would fall on each other, so each column gets a single
    // one for its largest value.
    if (end - start <= plotWidth()) {
        for (int i = start; i <= end; ++i) {
            stem(xPixel(i), values[i]);
        }
    } else {
        forEachColumn(*this, values, start, end, stem);
    }
}

// Each run begins with a dot, which also keeps a lone valid sample visible where a line would have
// no length. With allDots the other samples get one too, but just in the direct branch; the
// decimated one marks run starts alone.
void SignalWindowDynamic::drawXYCurve(Canvas& canvas, const DrawPen& pen, const DrawBrush& brush, const double* x,
    const double* y, int start, int end, bool allDots) const
{
    CanvasStateGuard keep(canvas);
    canvas.setPen(pen);
    canvas.setBrush(brush);
    const Transform& xt = xAxis.pixels();
    const Transform& yt = yAxis.pixels();
    auto invalid = [&](int i) { return xt.isInvalidValue(x[i]) || yt.isInvalidValue(y[i]); };
    if (end - start <= plotWidth()) {
        bool inRun = false;
        for (int i = start; i <= end; ++i) {
            if (invalid(i)) {
                inRun = false;
                continue;
            }
            const GraphPoint p = pixelOf(x[i], y[i]);
            if (inRun) {
                canvas.lineTo(p.x, p.y);
                if (allDots) {
                    dotAt(canvas, p);
                }
            } else {
                canvas.moveTo(p.x, p.y);
                dotAt(canvas, p);
                inRun = true;
            }
        }
        return;
    }
    ColumnLine line(canvas, yt);
    for (int i = start; i <= end; ++i) {
        if (invalid(i)) {
            line.endRun();
            continue;
        }
        // Has to be read before sample(), which opens the run and would make this false for its
        // first sample.
        const bool segmentStart = !line.inRun();
        line.sample(xt.toPixel(x[i]), y[i]);
        if (segmentStart) {
            // sample() has just moved the pen to this point and the next stroke starts from there,
            // so dotAt must leave the canvas position as it was.
            dotAt(canvas, pixelOf(x[i], y[i]));
        }
    }
    line.endRun();
}

void SignalWindowDynamic::drawXYTrace(Canvas& canvas, const DrawPen& pen, const DrawBrush& brush, const double* x,
    const double* y, int start, int end, bool dots) const
{
    CanvasStateGuard keep(canvas);
    canvas.setPen(pen);
    canvas.setBrush(brush);
    // Dots on each sample need at least two pixels of axis per sample on average: a span of 600
    // allows them while end - start is below 300. The absolute value covers an axis that runs
    // backwards.
    const bool everyDot = dots && end - start < std::abs(xAxis.spanEnd() - xAxis.spanStart()) / 2;
    int i = start;
    // Has to leave i on a sample with both values present, or return false, since x[i] and y[i]
    // are mapped at once. The inner loop stops at the next DBL_MAX in either array, and the search
    // resumes there.
    while (skipNoValueSamples(x, y, i, end)) {
        GraphPoint p = pixelOf(x[i], y[i]);
        canvas.moveTo(p.x, p.y);
        dotAt(canvas, p);
        for (++i; i <= end && x[i] < DBL_MAX && y[i] < DBL_MAX; ++i) {
            p = pixelOf(x[i], y[i]);
            canvas.lineTo(p.x, p.y);
            if (everyDot) {
                dotAt(canvas, p);
            }
        }
    }
}

// Joins the flagged samples with a line across the unflagged ones, which still count for the
// height: if a flagged sample has an invalid y, it is drawn at the row of the last valid sample,
// flagged or not.
void SignalWindowDynamic::drawFlaggedXYCurve(Canvas& canvas, const DrawPen& pen, const DrawBrush& brush, const double* x,
    const double* y, const uint8_t* flags, int start, int end) const
{
    int i = start;
    while (i <= end && flags[i] == 0) {
        ++i;
    }
    if (i > end) {
        return;
    }
    CanvasStateGuard keep(canvas);
    canvas.setPen(pen);
    canvas.setBrush(brush);
    const Transform& yt = yAxis.pixels();
    // Used when the first flagged sample has no valid y; samples before it are not consulted.
    int currentY = plotRect.bottom;
    if (!yt.isInvalidValue(y[i])) {
        currentY = yt.toPixel(y[i]);
    }
    canvas.moveTo(xPixel(x[i]), currentY);
    dotAt(canvas, { xPixel(x[i]), currentY });
    for (++i; i <= end; ++i) {
        const int px = xPixel(x[i]);
        if (!yt.isInvalidValue(y[i])) {
            currentY = yt.toPixel(y[i]);
        }
        if (flags[i] != 0) {
            canvas.lineTo(px, currentY);
            dotAt(canvas, { px, currentY });
        }
    }
}

void SignalWindowDynamic::drawXYPolyline(Canvas& canvas, const DrawPen& pen, const double* x, const double* y, int start, int end) const
{
    if (end < start) {
        return;
    }
    canvas.setPen(pen);
    GraphPoint previous = pixelOf(x[start], y[start]);
    canvas.moveTo(previous.x, previous.y);
    for (int i = start + 1; i <= end; ++i) {
        const GraphPoint p = pixelOf(x[i], y[i]);
        // Compares with the last point drawn, so a cluster of samples on one pixel costs a single
        // stroke. Values are mapped without a validity test, which leaves it to the caller to pass
        // a range without gaps.
        if (p != previous) {
            canvas.lineTo(p.x, p.y);
            previous = p;
        }
    }
}

void SignalWindowDynamic::drawValueBars(
    Canvas& canvas, const DrawPen& pen, const DrawBrush& brush, const double* values, int start, int end) const
{
    // Half the width of a bar: a plot 800 wide gives 10, so bars span 20 pixels.
    const int b = plotWidth() / 80;
    const int y0 = yPixel(0.0);
    canvas.setBrush(brush);
    for (int i = start; i <= end; ++i) {
        const int x = xPixel(i == 0 ? 0.5 : i);
        if (values[i] >= DBL_MAX) {
            const int c = b / 2;
            // Lifts the cross if its lower arms would leave the plot. With b 10, y0 298 and bottom
            // 300, the arms would reach 303, so the centre moves to 290.
            const int y = y0 + c > plotRect.bottom ? plotRect.bottom - b : y0;
            canvas.setPen(style.undefinedValue);
            canvas.moveTo(x - c, y - c);
            canvas.lineTo(x + c, y + c);
            canvas.moveTo(x - c, y + c);
            canvas.lineTo(x + c, y - c);
            continue;
        }
        const int y = yPixel(values[i]);
        canvas.setPen(pen);
        // Ordering the two rows lets bars for negative values hang below the zero line, and the
        // added row keeps a zero value from giving an empty rectangle.
        canvas.rectangle({ x - b, std::min(y0, y), x + b, std::max(y0, y) + 1 });
    }
    canvas.setPen(pen);
}

// Uses the pen and brush the caller has set. The right edge comes from the next index, so the X
// axis must be able to map end + 1, though values is not read there.
void SignalWindowDynamic::drawBandBars(Canvas& canvas, const double* values, int start, int end) const
{
    const int base = yAxis.pixelStart() + 1;
    for (int i = start; i <= end; ++i) {
        const int left = xPixel(i);
        int right = xPixel(i + 1);
        // Bands at least 10 pixels wide give up one for a gap: 100 to 110 becomes 100 to 109,
        // while 100 to 109 stays as it is.
        if (left + 8 < right - 1) {
            --right;
        }
        canvas.rectangle({ left, yPixel(values[i]), right, base });
    }
}

// Takes just the left and right edges from rect; the top follows from the value and the foot is
// the same as in drawBandBars.
void SignalWindowDynamic::drawBarInRect(Canvas& canvas, const PixelRect& rect, double value) const
{
    canvas.rectangle({ rect.left, yPixel(value), rect.right, yAxis.pixelStart() + 1 });
}

void SignalWindowDynamic::drawLevelSteps(Canvas& canvas, const double* values, int start, int end) const
{
    for (int i = start; i <= end; ++i) {
        const int y = yPixel(values[i]);
        const int left = xPixel(i);
        int right = xPixel(i + 1);
        // A step one pixel wide is stretched to two, so it overlaps the next column instead of
        // shrinking to almost nothing. Each step starts with its own move, so neighbouring levels
        // are not joined by upright lines.
        if (right - left == 1) {
            ++right;
        }
        canvas.moveTo(left, y);
        canvas.lineTo(right, y);
    }
}
