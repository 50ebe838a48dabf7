/*
 * Checks the calculations behind a trend of stored results: which points to draw, which point and
 * value the cursor shows, how the value axis is scaled, and the statistics table. DBL_MAX marks a
 * missing value throughout, both in the input and in the answers. Most cases share the five points
 * below, whose second value is missing.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "graph/model/StaticTrend.h"

namespace {

const std::vector<double> seconds { 0, 10, 20, 30, 40 };
// Index 1 is missing on purpose, so that searches and cursor values have to deal with a gap.
const std::vector<double> values { 1, DBL_MAX, 3, 4, 5 };

} // namespace

TEST(StaticTrendTest, IndexRangeReachesOnePointBeyondEachEdge)
{
    struct Case {
        double start, end;
        int first, last;
    };
    // For 15..25 only index 2 lies inside, and one neighbour on each side gives 1..3. An edge
    // exactly on a point still takes the next one out, as 10..20 gives 0..3, but the result stays
    // within 0..4.
    const Case cases[] = {
        { 15, 25, 1, 3 },
        { 0, 40, 0, 4 },
        { 10, 20, 0, 3 },
        { -5, 100, 0, 4 },
    };
    for (const Case& c : cases) {
        int first = 0;
        int last = 0;
        trendIndexRange(seconds.data(), 5, c.start, c.end, first, last);
        EXPECT_EQ(first, c.first) << c.start << ".." << c.end;
        EXPECT_EQ(last, c.last) << c.start << ".." << c.end;
    }
}

TEST(StaticTrendTest, CursorPointAndValues)
{
    // selected, lower, upper, cursor seconds -> shown index
    EXPECT_EQ(shownTrendIndex(2, 0, 0, 5, seconds.data(), 0), 2);
    EXPECT_EQ(shownTrendIndex(-1, 2, 3, 5, seconds.data(), 25), 3) << "halfway: the later point";
    EXPECT_EQ(shownTrendIndex(-1, 2, 3, 5, seconds.data(), 24), 2);
    // A lower index above the upper one gives -1, no point. When just one of the two neighbours
    // lies outside the points, as in the next two cases, the other is taken.
    EXPECT_EQ(shownTrendIndex(-1, 3, 2, 5, seconds.data(), 24), -1);
    EXPECT_EQ(shownTrendIndex(-1, -1, 0, 5, seconds.data(), -3), 0);
    EXPECT_EQ(shownTrendIndex(-1, 4, 5, 5, seconds.data(), 45), 4);

    // Live mode ignores the cursor and takes the last value; with a count of 0 it answers DBL_MAX.
    const TrendCursorValues live = trendCursorValues(true, -1, -1, -1, values.data(), seconds.data(), 5, 0);
    EXPECT_EQ(live.exact, 5);
    EXPECT_EQ(live.shown, 5);
    const TrendCursorValues selected = trendCursorValues(false, 2, -1, -1, values.data(), seconds.data(), 5, 20);
    EXPECT_EQ(selected.exact, 3);
    EXPECT_EQ(selected.shown, 3);
    // Second 26 lies nearer to 30 than to 20, so the shown value is that of index 3, while the
    // exact value stays missing.
    const TrendCursorValues between = trendCursorValues(false, -1, 2, 3, values.data(), seconds.data(), 5, 26);
    EXPECT_EQ(between.exact, DBL_MAX) << "no value between two stored results";
    EXPECT_EQ(between.shown, 4);
    // Second 1 is nearest to index 0, which has a value, yet the gap at index 1 is enough to leave
    // nothing to show.
    EXPECT_EQ(trendCursorValues(false, -1, 0, 1, values.data(), seconds.data(), 5, 1).shown, DBL_MAX)
        << "a missing neighbour value";
    EXPECT_EQ(trendCursorValues(true, -1, -1, -1, values.data(), seconds.data(), 0, 0).exact, DBL_MAX);
}

TEST(StaticTrendTest, DeviationRangeCentresOnTheFirstValue)
{
    const std::vector<double> missing { DBL_MAX, DBL_MAX };
    // Without any valid value the search falls back to 0.0, not DBL_MAX, so the result can serve
    // as a centre.
    EXPECT_EQ(firstValid(missing.data(), 1), 0.0);
    EXPECT_EQ(firstValid(values.data(), 4), 1.0);

    GraphAxis y;
    y.setRangeMode(AxisRangeMode::Data);
    // The first value is 1.0 and the farthest value, 5.0, lies 4 away, so the data range is 1 - 4
    // to 1 + 4. The user range is the same centre plus and minus the given 2.0.
    setTrendDeviationRange(y, values.data(), 4, 1.0, 5.0, false, 0.0, 2.0);
    EXPECT_DOUBLE_EQ(y.dataRange().low, -3.0);
    EXPECT_DOUBLE_EQ(y.dataRange().high, 5.0);
    EXPECT_DOUBLE_EQ(y.userRange().low, -1.0);
    EXPECT_DOUBLE_EQ(y.userRange().high, 3.0);
}

TEST(StaticTrendTest, ValueRangeWidensToTheReferenceAndPicksTheUserSide)
{
    GraphAxis y;
    // The reference at 5.0 lifts the upper data end from 2.0. The user range then follows the
    // signs of the data: 0..10 for positive, -10..0 for negative and both sides for mixed values.
    setTrendValueRange(y, 1.0, 2.0, true, 5.0, 2, 10.0);
    EXPECT_DOUBLE_EQ(y.dataRange().high, 5.0);
    EXPECT_EQ(y.userRange(), (ValueRange { 0.0, 10.0 }));
    setTrendValueRange(y, -3.0, -1.0, false, 0.0, 2, 10.0);
    EXPECT_EQ(y.userRange(), (ValueRange { -10.0, 0.0 }));
    setTrendValueRange(y, -3.0, 1.0, false, 0.0, 2, 10.0);
    EXPECT_EQ(y.userRange(), (ValueRange { -10.0, 10.0 }));
    setTrendValueRange(y, -3.0, DBL_MAX, false, 0.0, 2, 4.0);
    EXPECT_EQ(y.userRange(), (ValueRange { -10.0, 10.0 })) << "a missing end leaves the axis as it was";
}

TEST(StaticTrendTest, StatisticsAreTheMeanAbsoluteDeviation)
{
    const std::vector<double> x { 1, 2, DBL_MAX, 3 };
    // The gap is left out of the count as well as the sums: the mean is (1 + 2 + 3) / 3 = 2 and
    // the deviation (1 + 0 + 1) / 3. A root mean square deviation would give about 0.816 instead.
    const TrendStatistics s = trendStatistics(x.data(), 4);
    EXPECT_EQ(s.count, 3);
    EXPECT_DOUBLE_EQ(s.mean, 2.0);
    EXPECT_DOUBLE_EQ(s.deviation, 2.0 / 3.0);
    GraphAxis axis;
    const auto table = statisticsTableTexts(s, axis);
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[0][1], L"3");
    EXPECT_EQ(table[2][0], L"\u03c3");
    EXPECT_EQ(table[2][1], L"0.667");
    // Percentages are relative to the mean of 2, so the value 3 reads 150% and the value 1 reads
    // 50%.
    EXPECT_EQ(table[3][2], L"150%");
    EXPECT_EQ(table[4][2], L"50.0%");
    EXPECT_EQ(table[5][2], L"100%");

    const std::vector<double> centred { -1, 1 };
    const auto zeroMean = statisticsTableTexts(trendStatistics(centred.data(), 2), axis);
    EXPECT_EQ(zeroMean[3][2], L"-") << "no percentage of a mean of 0";
    EXPECT_EQ(trendStatistics(nullptr, 0).count, 0);
}
