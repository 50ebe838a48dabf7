#pragma once

// The arithmetic of the static graphs: which trend points fall into a graph's time window, which
// point the trend cursor shows, how the value, deviation and polar axes are scaled, and the
// statistics of a value series. Times are seconds after the trend's origin; values may be the
// no-value marker (DBL_MAX).

#include <string>
#include <vector>

#include "graph/model/SignalWindowDynamic.h"

// The points from startSeconds to endSeconds and one more at each end, so the curve runs to both
// plot edges. last < first when none.
void trendIndexRange(const double* seconds, int n, double startSeconds, double endSeconds, int& first, int& last);

// The stored result that the cursor shows: the selected one, else of the two around the cursor
// the one nearer in time (the later on a tie); -1 between none.
int shownTrendIndex(int selected, int lower, int upper, int n, const double* seconds, double cursorSeconds);

double trendValueAt(int i, const double* values, int n);
// The value of the nearer of the two points around the cursor; no value when either is missing.
double nearestTrendValue(
    int lower, int upper, const double* values, const double* seconds, int n, double cursorSeconds);

struct TrendCursorValues {
    double exact; // of the selected result; no value between two results
    double shown; // where the cursor marks sit
};
// live: both the newest value. Without points both are no value.
TrendCursorValues trendCursorValues(bool live, int selected, int lower, int upper, const double* values,
    const double* seconds, int n, double cursorSeconds);

// The first of values[0..last] that is a value; 0 when none is.
double firstValid(const double* values, int last);

// Y ranges of trend plots. rangeMode and rangeMax are the node's Y-range setting and its fixed
// range; values beyond FLT_MAX in magnitude leave the axis as it was.
void setTrendValueRange(
    GraphAxis& y, double min, double max, bool useReference, double reference, int rangeMode, double rangeMax);
// About the first valid value, half-width a scale step.
void setTrendDeviationRange(GraphAxis& y, const double* values, int last, double min, double max, bool useReference,
    double reference, double rangeMax);
// Equal square ranges about the centres of the two data ranges.
void setTrendPolarRange(SignalWindowDynamic& plot, double xMin, double xMax, double yMin, double yMax, double rangeMax);
// About the first valid x and y, as far as the farthest end.
void setTrendPolarDeviationRange(SignalWindowDynamic& plot, const double* xs, const double* ys, int last, double xMin,
    double xMax, double yMin, double yMax, double rangeMax);

// Mean, mean absolute deviation and extremes of the values that are values.
struct TrendStatistics {
    int count = 0;
    double mean = 0.0;
    double deviation = 0.0; // mean of |x - mean|
    double maximum = 0.0;
    double minimum = 0.0;
};
TrendStatistics trendStatistics(const double* values, int n);
// The statistics table: 6 rows of label, value and (for the last three) percentage of |mean|, "-"
// for a mean of 0; values in the axis's units.
std::vector<std::vector<std::wstring>> statisticsTableTexts(const TrendStatistics& s, const GraphAxis& axis);
