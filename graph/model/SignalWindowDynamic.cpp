/*
 * Ties the plot's pixels to the two axes and finds where a cursor goes next, by sample count, by
 * pixel column or by stored X value. The searches read the X axis's mapping, so layout and the
 * axis's range have to be set before they are called. They change nothing in the area: the cursor
 * steps return the new index, and the searches over stored values return false when there is none
 * further.
 */
#include "graph/model/SignalWindowDynamic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void SignalWindowDynamic::layout(const TextMeasure& measure, const PixelRect& rect, int lines, bool withAxes)
{
    setRect(measure, rect, lines, withAxes);
    xAxis.setPixelSpan(plotRect.left, plotRect.right);
    yAxis.setPixelSpan(plotRect.bottom, plotRect.top);
}

void SignalWindowDynamic::setPhaseAxis(bool range0To360)
{
    yAxis.setSubMode(AxisLabelStyle::Phase);
    // The Y axis may be following the data, as SignalWindow2D sets it up; the phase range is
    // fixed, so the mode is changed.
    yAxis.setRangeMode(AxisRangeMode::User);
    yAxis.setPhase(range0To360);
    if (range0To360) {
        yAxis.setUserRange(0, 360);
    } else {
        yAxis.setUserRange(-180, 180);
    }
}

int SignalWindowDynamic::cursorStride(int windowLength, int repeats, bool fine) const
{
    if (fine && repeats < 10) {
        return 1;
    }
    // An area never laid out has no pixels: one sample a pixel then.
    const int span = std::max(1, std::abs(xAxis.spanEnd() - xAxis.spanStart()));
    // Samples per pixel, at least one, times a factor that grows by one for every five repeats
    // past 10. 4000 samples on 800 pixels with 20 repeats give 5 * 3 = 15.
    return std::max(windowLength / span, 1) * (std::max(repeats - 10, 0) / 5 + 1);
}

int SignalWindowDynamic::nextCursorIndex(const double* values, int lowest, int highest, int cursor, int windowStart,
    int windowEnd, int repeats, bool stepMode, bool fine) const
{
    if (highest < 1 || highest < cursor) {
        return 0;
    }
    int r = std::min(std::max(cursor, windowStart), windowEnd);
    if (stepMode && xAxis.scale() == AxisScale::Linear) {
        r += cursorStride(windowEnd - windowStart, repeats, fine);
    } else if (values != nullptr) {
        // Every five repeats add a column to the jump: from column 50, 10 repeats look for the
        // first sample beyond column 52.
        int g = xPixel(cursor) + repeats / 5;
        for (int i = r + 1; i <= highest; ++i) {
            if (i == highest) {
                return highest;
            }
            const int p = xPixel(i);
            if (p > g) {
                r = i;
                g = p;
                if (stepMode) {
                    return r;
                }
                break;
            }
        }
        // In peak mode the rest of that column is searched for its largest value; of equal ones
        // the first met stays.
        for (int j = r + 1; j <= highest && xPixel(j) <= g; ++j) {
            if (values[j] > values[r]) {
                r = j;
            }
        }
    }
    return std::max(std::min(r, highest), lowest);
}

int SignalWindowDynamic::previousCursorIndex(const double* values, int lowest, int highest, int cursor, int windowStart,
    int windowEnd, int repeats, bool stepMode, bool fine) const
{
    if (highest < 1) {
        return 0;
    }
    int r = std::min(std::max(std::min(highest, cursor), windowStart), windowEnd);
    if (stepMode && xAxis.scale() == AxisScale::Linear) {
        r -= cursorStride(windowEnd - windowStart, repeats, fine);
    } else if (values != nullptr) {
        int g = xPixel(cursor) - repeats / 5;
        for (int n = r - 1;; --n) {
            if (n <= 0) {
                return 0;
            }
            const int p = xPixel(n);
            if (p < g) {
                r = n;
                g = p;
                if (stepMode) {
                    return r;
                }
                break;
            }
        }
        // This walks downward, so of equal peaks the higher index stays.
        for (int j = r - 1; j >= 0 && xPixel(j) >= g; --j) {
            if (values[j] > values[r]) {
                r = j;
            }
        }
    }
    return std::max(std::min(r, highest), lowest);
}

bool SignalWindowDynamic::nextIndexByPixels(
    const double* xValues, int selected, int before, int, int count, int pixels, int& out) const
{
    if (xValues == nullptr || count <= 0) {
        return false;
    }
    int start = selected >= 0 ? selected : before;
    if (start >= count - 1) {
        return false;
    }
    if (start < 0) {
        // The position lies before the first value: that value is the next one.
        out = 0;
        return true;
    }
    const int from = xPixel(xValues[start]);
    for (int i = start + 1; i < count; ++i) {
        // Values at pixels 10, 14 and 30 with a distance of 5 lead from index 0 to 2; when nothing
        // is far enough, the last index is taken.
        if (xPixel(xValues[i]) >= from + pixels) {
            out = i;
            return true;
        }
    }
    out = count - 1;
    return true;
}

bool SignalWindowDynamic::previousIndexByPixels(
    const double* xValues, int selected, int, int after, int count, int pixels, int& out) const
{
    int start = selected >= 0 ? selected : after;
    if (xValues == nullptr || count < 1 || start < 1) {
        return false;
    }
    if (start >= count) {
        // The position lies after the last value: that value is the previous one.
        out = count - 1;
        return true;
    }
    const int from = xPixel(xValues[start]);
    // Index 0 is not tested, as it is the result whenever no other value is far enough.
    for (int i = start - 1; i >= 1; --i) {
        if (xPixel(xValues[i]) <= from - pixels) {
            out = i;
            return true;
        }
    }
    out = 0;
    return true;
}

int findNearestIndex(double x, const double* values, int count)
{
    int lo = 0;
    int hi = count - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (values[mid] == x) {
            return mid;
        }
        if (values[mid] < x) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // The loop ends without a match with hi just below lo and x between their values. An empty
    // array leaves here with hi at -1. For values 1 and 4 and x at 2.5 the distances tie, and the
    // strict comparison below picks hi.
    if (lo >= count) {
        return hi;
    }
    if (hi < 0) {
        return lo;
    }
    return std::fabs(values[lo] - x) < std::fabs(x - values[hi]) ? lo : hi;
}

bool skipNoValueSamples(const double* x, const double* y, int& i, int end)
{
    // A marker in either array drops the sample.
    while (i <= end && (x[i] >= DBL_MAX || y[i] >= DBL_MAX)) {
        ++i;
    }
    return i <= end;
}

void dotAt(Canvas& canvas, GraphPoint p)
{
    canvas.ellipse({ p.x - 3, p.y - 3, p.x + 3, p.y + 3 });
}
