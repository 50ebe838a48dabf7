/*
 * Picks and scales what a trend plot shows, without drawing anything itself. Times must ascend,
 * since both the window search and the choice between two neighbours depend on it. DBL_MAX marks a
 * point without a value: lookups hand it on, the statistics skip it, and the range setters leave
 * their axes untouched when a limit holds it. The deviation ranges are centred on the first valid
 * value, the others on the data or on zero.
 */
#include "graph/model/StaticTrend.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "text/format/FixedNumberText.h"
#include "text/format/NumberText.h"

namespace {

// Catches the no-value marker and infinities, which would make an axis range useless.
bool beyondFloat(double v)
{
    return std::fabs(v) > FLT_MAX;
}

// Of two points, the one nearer the cursor; the later on a tie.
int nearer(int lower, int upper, const double* seconds, double cursorSeconds)
{
    // For points at 10 and 20 s and a cursor at 15 s both distances are 5, and the strict
    // comparison picks the upper one.
    return cursorSeconds - seconds[lower] < seconds[upper] - cursorSeconds ? lower : upper;
}

} // namespace

// For times 0, 10, 20, 30, 40 and a window of 15 to 25, both searches stop at index 2 and the
// widening gives 1 to 3. With no points at all the result is 0 and -1, so a loop over it does
// nothing.
void trendIndexRange(const double* seconds, int n, double startSeconds, double endSeconds, int& first, int& last)
{
    first = 0;
    while (first < n && seconds[first] < startSeconds)
        ++first;
    if (first > 0)
        --first;
    last = n - 1;
    while (last >= 0 && seconds[last] > endSeconds)
        --last;
    if (last < n - 1)
        ++last;
}

// A selection wins without being checked against n; trendValueAt does that check. The tests that
// follow settle a neighbour missing on either side, so both indices are valid when the times are
// compared.
int shownTrendIndex(int selected, int lower, int upper, int n, const double* seconds, double cursorSeconds)
{
    if (selected >= 0)
        return selected;
    if (upper < lower)
        return -1;
    if (lower < 0)
        return 0;
    if (upper >= n)
        return n - 1;
    return nearer(lower, upper, seconds, cursorSeconds);
}

double trendValueAt(int i, const double* values, int n)
{
    return i >= 0 && i < n ? values[i] : DBL_MAX;
}

// Both neighbours must exist and hold a value, even though just one is returned; next to a gap the
// cursor therefore shows nothing.
double nearestTrendValue(int lower, int upper, const double* values, const double* seconds, int n, double cursorSeconds)
{
    if (upper < lower || lower < 0 || upper >= n || values[lower] >= DBL_MAX || values[upper] >= DBL_MAX)
        return DBL_MAX;
    return values[nearer(lower, upper, seconds, cursorSeconds)];
}

TrendCursorValues trendCursorValues(bool live, int selected, int lower, int upper, const double* values,
    const double* seconds, int n, double cursorSeconds)
{
    // Comes first because the live case reads the newest element.
    if (n <= 0 || !values)
        return { DBL_MAX, DBL_MAX };
    if (live)
        return { values[n - 1], values[n - 1] };
    if (selected >= 0) {
        const double v = trendValueAt(selected, values, n);
        return { v, v };
    }
    return { DBL_MAX, nearestTrendValue(lower, upper, values, seconds, n, cursorSeconds) };
}

// last is included, so -1 stands for an empty series and gives 0.
double firstValid(const double* values, int last)
{
    for (int i = 0; i <= last; ++i) {
        if (values[i] < DBL_MAX)
            return values[i];
    }
    return 0.0;
}

void setTrendValueRange(
    GraphAxis& y, double min, double max, bool useReference, double reference, int rangeMode, double rangeMax)
{
    if (beyondFloat(min) || beyondFloat(max))
        return;
    // The reference widens the limits before the sign test below, so it can also decide which half
    // of the scale is shown.
    if (useReference) {
        min = std::min(min, reference);
        max = std::max(max, reference);
    }
    y.setDataRange(min, max);
    if (rangeMode != 2)
        return;
    // The fixed range covers one side of zero when the data allow it: with rangeMax 10, limits 2
    // and 8 give 0 to 10, while -3 and 5 give -10 to 10. If both are 0 the negative side is taken.
    if (min <= 0.0 && max <= 0.0)
        y.setUserRange(-rangeMax, 0.0);
    else if (min >= 0.0 && max >= 0.0)
        y.setUserRange(0.0, rangeMax);
    else
        y.setUserRange(-rangeMax, rangeMax);
}

void setTrendDeviationRange(GraphAxis& y, const double* values, int last, double min, double max, bool useReference,
    double reference, double rangeMax)
{
    if (beyondFloat(min) || beyondFloat(max))
        return;
    if (useReference) {
        min = std::min(min, reference);
        max = std::max(max, reference);
    }
    // Rounding the ends separately would move the first value away from the middle of the axis.
    y.setNiceRounding(false);
    const double c = firstValid(values, last);
    // The farther limit sets the half-width: a first value of 5 with limits 3 and 6 gives
    // distances 2 and 1, so 2 is rounded up.
    const double h = ceilToScaleStep(std::max(std::fabs(min - c), std::fabs(max - c)));
    y.setDataRange(c - h, c + h);
    y.setUserRange(c - rangeMax, c + rangeMax);
}

namespace {

// One half-width serves both axes, so a unit in x spans the same share of the plot as one in y.
// Rounding is off to keep the centre and this match.
void setSquareRanges(SignalWindowDynamic& plot, double cx, double cy, double h, double rangeMax)
{
    plot.xAxis.setNiceRounding(false);
    plot.yAxis.setNiceRounding(false);
    plot.xAxis.setDataRange(cx - h, cx + h);
    plot.yAxis.setDataRange(cy - h, cy + h);
    plot.xAxis.setUserRange(cx - rangeMax, cx + rangeMax);
    plot.yAxis.setUserRange(cy - rangeMax, cy + rangeMax);
}

} // namespace

void setTrendPolarRange(SignalWindowDynamic& plot, double xMin, double xMax, double yMin, double yMax, double rangeMax)
{
    if (beyondFloat(xMin) || beyondFloat(xMax) || beyondFloat(yMin) || beyondFloat(yMax))
        return;
    // The larger full span becomes the half-width, which leaves space around the data: x from 0 to
    // 4 and y from 0 to 2 give a centre of (2, 1) and a half-width of 4, rounded up to a scale
    // step.
    const double h = ceilToScaleStep(std::max(xMax - xMin, yMax - yMin));
    setSquareRanges(plot, (xMin + xMax) / 2, (yMin + yMax) / 2, h, rangeMax);
}

void setTrendPolarDeviationRange(SignalWindowDynamic& plot, const double* xs, const double* ys, int last, double xMin,
    double xMax, double yMin, double yMax, double rangeMax)
{
    if (beyondFloat(xMin) || beyondFloat(xMax) || beyondFloat(yMin) || beyondFloat(yMax))
        return;
    // The two centres are searched separately, so they can come from different points when a
    // coordinate is missing.
    const double cx = firstValid(xs, last);
    const double cy = firstValid(ys, last);
    const double h = ceilToScaleStep(
        std::max({ std::fabs(xMin - cx), std::fabs(xMax - cx), std::fabs(yMin - cy), std::fabs(yMax - cy) }));
    setSquareRanges(plot, cx, cy, h, rangeMax);
}

TrendStatistics trendStatistics(const double* values, int n)
{
    TrendStatistics s;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        if (values[i] >= DBL_MAX)
            continue;
        // The first value seeds both extremes; starting from 0 would report a minimum of 0 for an
        // all-positive series.
        if (s.count == 0) {
            s.maximum = values[i];
            s.minimum = values[i];
        }
        s.maximum = std::max(s.maximum, values[i]);
        s.minimum = std::min(s.minimum, values[i]);
        sum += values[i];
        ++s.count;
    }
    // Without values the zeros stay, and the division below is avoided.
    if (s.count == 0)
        return s;
    s.mean = sum / s.count;
    double deviation = 0.0;
    // Needs a second pass because the mean must be known first. Values 1, 2 and 6 have mean 3 and
    // distances 2, 1 and 3, so the deviation is 2.
    for (int i = 0; i < n; ++i) {
        if (values[i] < DBL_MAX)
            deviation += std::fabs(values[i] - s.mean);
    }
    s.deviation = deviation / s.count;
    return s;
}

std::vector<std::vector<std::wstring>> statisticsTableTexts(const TrendStatistics& s, const GraphAxis& axis)
{
    const auto value = [&](double v) { return statusValueText(toDisplay(axis, v)); };
    const double mean = std::fabs(s.mean);
    // Percentages use magnitudes in the stored units, before conversion for display: a mean of -4
    // and a maximum of 2 give 50%. A zero mean gives a dash instead of a division by zero.
    const auto percent
        = [&](double v) { return mean > 0.0 ? statusValueText(std::fabs(v) * 100.0 / mean) + L"%" : L"-"; };
    // The sigma row holds the mean absolute deviation from trendStatistics, not a root of squares.
    return {
        { L"n", intText(s.count), L"" },
        { L"EX", value(s.mean), L"" },
        { L"\u03c3", value(s.deviation), L"" },
        { L"Xmax", value(s.maximum), percent(s.maximum) },
        { L"Xmin", value(s.minimum), percent(s.minimum) },
        { L"Xmax-Xmin", value(std::fabs(s.maximum - s.minimum)), percent(s.maximum - s.minimum) },
    };
}
