/*
 * Checks a buffer that keeps rows of time, speed and column values, and covers dropping old rows
 * in bulk, running extremes, the displayed time window and row marks. The tests push rows stamped
 * relative to one fixed run start, mostly through a shared helper, and compare what the buffer
 * then reports. The fixture sets the process-wide clock before each test, because a buffer
 * configured without an origin of its own counts its seconds from that clock. Where window is
 * called, it can also remove rows, so row counts are checked after it as well.
 */
#include <gtest/gtest.h>

#include "core/result/ResultHeader.h"
#include "core/result/TrendBuffer.h"
#include "core/result/TrendClock.h"
#include "core/util/NoValue.h"
#include "testing/FileTimeSecond.h"

namespace {

using testing_support::kSecond;
// The tests compare times only relative to this start, so its exact value does not matter to them.
const FILETIME kRunStart = fileTimeFromTicks(133'000'000'000'000'000);

FILETIME afterStart(int64_t ticks) { return fileTimeFromTicks(fileTimeTicks(kRunStart) + ticks); }

// Pushes a row at the given seconds after the run start with the value in column 0.
void push(TrendBuffer& trend, double seconds, double value, double speed = 25.0)
{
    ResultHeader header;
    // The product is formed in double and cut to whole ticks afterwards, so fractions of a second
    // survive: 0.5 gives half of kSecond.
    header.timeStamp = afterStart(static_cast<int64_t>(seconds * kSecond));
    header.speed = speed;
    trend.pushRow(header);
    // Must follow pushRow: setValue fills the newest row, which is also why tests can set column 1
    // after calling this helper.
    trend.setValue(0, value);
}

class TrendBufferTest : public ::testing::Test {
protected:
    // The clock is a singleton and one test moves its start, so it is set anew for each test.
    void SetUp() override { TrendClock::instance().setStart(kRunStart); }
};

} // namespace

TEST_F(TrendBufferTest, FullTrendDropsDownToKeepInOneMove)
{
    TrendBuffer trend;
    // The arguments are the rows to keep after a drop, the capacity and the number of columns.
    trend.configure(32, 64, 2);
    for (int i = 0; i < 64; ++i) {
        push(trend, i, i, 10.0 + i);
        trend.setValue(1, -i);
    }
    ASSERT_EQ(trend.rowCount(), 64u);

    // The 65th row finds all 64 places taken. The buffer first drops to its newest 32 rows and
    // then adds this one, which gives 33 rows with the last at index 32.
    push(trend, 64, 64, 74.0);
    trend.setValue(1, -64);
    ASSERT_EQ(trend.rowCount(), 33u);
    EXPECT_EQ(trend.lastRow(), 32u);
    // The 32 oldest are gone; the rows moved down with their times, speeds and values.
    EXPECT_EQ(trend.column(0)[0], 32.0);
    // Column 1 holds the negated values, so a move that mixed up the columns would show here.
    EXPECT_EQ(trend.column(1)[0], -32.0);
    EXPECT_EQ(trend.seconds()[0], 32.0);
    EXPECT_EQ(fileTimeTicks(trend.times()[0]), fileTimeTicks(afterStart(32 * kSecond)));
    EXPECT_EQ(trend.speeds()[0], 42.0);
    EXPECT_EQ(trend.column(0)[32], 64.0);
    // Extremes cover the remaining rows only.
    EXPECT_EQ(trend.columnMinimum(0), 32.0);
    EXPECT_EQ(trend.columnMaximum(0), 64.0);
    EXPECT_EQ(trend.columnMinimum(1), -64.0);
    EXPECT_EQ(trend.columnMaximum(1), -32.0);
    // Speeds were pushed as 10 + i, so the oldest remaining row, i = 32, has 42. The former
    // minimum of 10 went with the dropped rows.
    EXPECT_EQ(trend.speedMinimum(), 42.0);
    EXPECT_EQ(trend.speedMaximum(), 74.0);
}

TEST_F(TrendBufferTest, ConfigureKeepsOneRowMoreThanKeep)
{
    TrendBuffer trend;
    // A capacity of 50 could not hold the 100 rows to keep plus the new one that triggers the
    // drop, so it is raised to 101. A capacity equal to keep is raised likewise, while 20 for a
    // keep of 10 already has room and stays.
    trend.configure(100, 50, 1);
    EXPECT_EQ(trend.capacity(), 101u);
    trend.configure(100, 100, 1);
    EXPECT_EQ(trend.capacity(), 101u);
    trend.configure(10, 20, 1);
    EXPECT_EQ(trend.capacity(), 20u);
}

TEST_F(TrendBufferTest, TrendWithoutColumnsTakesNoRows)
{
    TrendBuffer trend;
    // Zero columns give zero capacity, and pushRow then ignores the row instead of storing it.
    trend.configure(10, 20, 0);
    EXPECT_EQ(trend.capacity(), 0u);
    ResultHeader header;
    trend.pushRow(header);
    EXPECT_EQ(trend.rowCount(), 0u);
}

TEST_F(TrendBufferTest, LiveTrendCountsFromTheRunStartHistoryFromItsOrigin)
{
    TrendBuffer live;
    live.configure(10, 20, 1);
    // The start moves after configure but before the first row, and the buffer still picks it up:
    // the origin is taken with the first row. A row at 1 s with the origin at -5 s counts as 6 s.
    TrendClock::instance().setStart(afterStart(-5 * kSecond));
    push(live, 1, 1.0);
    EXPECT_EQ(fileTimeTicks(live.origin()), fileTimeTicks(afterStart(-5 * kSecond)));
    EXPECT_DOUBLE_EQ(live.seconds()[0], 6.0);

    // The origin is taken once per configuration.
    TrendClock::instance().setStart(kRunStart);
    // The clock is back at the run start, yet the row counts 2 + 5 = 7 s, because the origin stays
    // as the first row set it.
    push(live, 2, 2.0);
    EXPECT_DOUBLE_EQ(live.seconds()[1], 7.0);

    TrendBuffer history;
    // An origin given here replaces the clock's start: the row at 3 s counts from 2 s and so lies
    // at 1 s.
    history.configureWithOrigin(1, 5, 1, afterStart(2 * kSecond));
    push(history, 3, 1.0);
    EXPECT_DOUBLE_EQ(history.seconds()[0], 1.0);
}

TEST_F(TrendBufferTest, NoValuesAreStoredButStayOutOfTheExtremes)
{
    TrendBuffer trend;
    trend.configure(10, 20, 1);
    // The speed is missing in the first row and the value in the second, so each extreme must skip
    // a different row.
    push(trend, 1, 3.0, kNoValue);
    push(trend, 2, kNoValue, 20.0);
    push(trend, 3, -1.0, 30.0);
    EXPECT_EQ(trend.speeds()[0], kNoValue);
    EXPECT_EQ(trend.column(0)[1], kNoValue);
    EXPECT_EQ(trend.speedMinimum(), 20.0);
    EXPECT_EQ(trend.speedMaximum(), 30.0);
    EXPECT_EQ(trend.columnMinimum(0), -1.0);
    EXPECT_EQ(trend.columnMaximum(0), 3.0);

    // Recomputed after a drop, still without the markers.
    trend.removeFirst(1);
    // The rows left hold kNoValue and -1, so minimum and maximum are both -1.
    EXPECT_EQ(trend.columnMinimum(0), -1.0);
    EXPECT_EQ(trend.columnMaximum(0), -1.0);
}

TEST_F(TrendBufferTest, RemovingEveryRowKeepsTheOldExtremes)
{
    TrendBuffer trend;
    trend.configure(10, 20, 1);
    push(trend, 1, 3.0, 12.0);
    push(trend, 2, 5.0, 14.0);
    // With no rows left there is nothing to recompute from, so the extremes stay at 3 and 5
    // instead of being reset.
    trend.removeFirst(2);
    EXPECT_EQ(trend.rowCount(), 0u);
    EXPECT_EQ(trend.columnMinimum(0), 3.0);
    EXPECT_EQ(trend.columnMaximum(0), 5.0);
    EXPECT_EQ(trend.speedMaximum(), 14.0);

    // clear forgets rows the same way; free forgets the configuration.
    push(trend, 3, 1.0);
    trend.clear();
    EXPECT_EQ(trend.rowCount(), 0u);
    EXPECT_EQ(trend.capacity(), 20u);
    trend.free();
    EXPECT_EQ(trend.capacity(), 0u);
    EXPECT_EQ(trend.columnCount(), 0u);
}

TEST_F(TrendBufferTest, WholeTrendWindow)
{
    TrendBuffer trend;
    trend.configure(10, 20, 1);
    FILETIME start {}, end {};
    double startSeconds = -1.0, endSeconds = -1.0;
    // A span of 0 asks for the whole trend.
    trend.window(start, end, startSeconds, endSeconds, 0);
    EXPECT_EQ(startSeconds, -1.0); // empty: untouched

    push(trend, 4, 1.0);
    trend.window(start, end, startSeconds, endSeconds, 0);
    EXPECT_EQ(fileTimeTicks(start), fileTimeTicks(afterStart(4 * kSecond)));
    // A single row would give a window of no width, so the end is set 10000 ticks of 100 ns, or 1
    // ms, behind the start.
    EXPECT_EQ(fileTimeTicks(end), fileTimeTicks(afterStart(4 * kSecond + 10000)));
    EXPECT_DOUBLE_EQ(startSeconds, 4.0);
    EXPECT_DOUBLE_EQ(endSeconds, 4.001);

    push(trend, 9, 1.0);
    // A negative span also means the whole trend. Two rows at different times need no widening,
    // and no row is removed.
    trend.window(start, end, startSeconds, endSeconds, -1);
    EXPECT_EQ(fileTimeTicks(end), fileTimeTicks(afterStart(9 * kSecond)));
    EXPECT_DOUBLE_EQ(startSeconds, 4.0);
    EXPECT_DOUBLE_EQ(endSeconds, 9.0);
    EXPECT_EQ(trend.rowCount(), 2u);
}

TEST_F(TrendBufferTest, FixedSpanWindowScrollsByAThirdAndForgetsWhatLeftIt)
{
    TrendBuffer trend;
    trend.configure(1000, 2000, 1);
    const int64_t span = 60 * kSecond;
    FILETIME start {}, end {};
    double startSeconds = 0.0, endSeconds = 0.0;

    for (int s = 1; s <= 60; ++s) {
        push(trend, s, s);
        trend.window(start, end, startSeconds, endSeconds, span);
    }
    EXPECT_EQ(fileTimeTicks(start), fileTimeTicks(kRunStart));
    EXPECT_DOUBLE_EQ(startSeconds, 0.0);
    EXPECT_DOUBLE_EQ(endSeconds, 60.0);
    EXPECT_EQ(trend.rowCount(), 60u);

    // 61 s lies beyond the window's end at 60 s, so the window moves by a third of its span, 20 s,
    // to 20..80 s. The rows from 20 to 61 s remain, which makes 42.
    push(trend, 61, 61);
    trend.window(start, end, startSeconds, endSeconds, span);
    EXPECT_DOUBLE_EQ(startSeconds, 20.0);
    EXPECT_DOUBLE_EQ(endSeconds, 80.0);
    // Rows 1..19 s scrolled out; the first kept row is the one at 20 s.
    EXPECT_EQ(trend.rowCount(), 42u);
    EXPECT_DOUBLE_EQ(trend.seconds()[0], 20.0);
    EXPECT_EQ(trend.column(0)[0], 20.0);

    // A jump of several thirds lands on the grid in one call.
    push(trend, 150, 150);
    // From 20 s in steps of 20 s, 80..140 s would still miss the row at 150 s, so the start lands
    // on 100 s. The rows up to 61 s leave the window and only the new one remains.
    trend.window(start, end, startSeconds, endSeconds, span);
    EXPECT_DOUBLE_EQ(startSeconds, 100.0);
    EXPECT_DOUBLE_EQ(endSeconds, 160.0);
    EXPECT_EQ(trend.rowCount(), 1u);
}

TEST_F(TrendBufferTest, TinySpanStillReachesTheNewestRow)
{
    TrendBuffer trend;
    trend.configure(10, 20, 1);
    push(trend, 1, 1.0);
    FILETIME start {}, end {};
    double startSeconds = 0.0, endSeconds = 0.0;
    // The span is 2 ticks, and a third of that is 0 in whole numbers. The window must still end at
    // or after the newest row and keep it.
    trend.window(start, end, startSeconds, endSeconds, 2);
    EXPECT_FALSE(fileTimeLess(end, afterStart(kSecond)));
    EXPECT_EQ(trend.rowCount(), 1u);
}

TEST_F(TrendBufferTest, MarkRowMarksTheNewestMatchingRow)
{
    TrendBuffer trend;
    trend.configure(10, 20, 1);
    push(trend, 1, 1.0);
    trend.markRow(afterStart(kSecond)); // no marks allocated: nothing happens
    EXPECT_EQ(trend.marks(), nullptr);

    trend.allocateMarks();
    push(trend, 2, 2.0);
    push(trend, 2, 3.0);
    push(trend, 3, 4.0);
    // Rows 1 and 2 both carry 2 s, and only the newer one, index 2, gets the mark.
    trend.markRow(afterStart(2 * kSecond));
    ASSERT_NE(trend.marks(), nullptr);
    EXPECT_EQ(trend.marks()[1], 0);
    EXPECT_EQ(trend.marks()[2], 1);
    EXPECT_EQ(trend.marks()[3], 0);

    // Marks move with their rows.
    trend.removeFirst(2);
    // Removing two rows brings the marked row from index 2 to index 0.
    EXPECT_EQ(trend.marks()[0], 1);
}
