/*
 * Checks how the visible time window of a stored trend is zoomed, clamped, centred and shifted,
 * and how far a held key jumps. The functions take the run's limits and position from a TrendState
 * and change a separate TrendWindow in place. Times are 64-bit integers with ten million ticks per
 * second.
 */
#include <gtest/gtest.h>

#include "graph/model/TrendWindow.h"

namespace {

constexpr int64_t second = 10000000;
constexpr int64_t hour = 3600 * second;

// The run's limits and the cursor position are all that the window functions tested here are
// given; other fields keep their defaults.
TrendState stored(int64_t start, int64_t end, int64_t position)
{
    TrendState s;
    s.start = start;
    s.end = end;
    s.position = position;
    return s;
}

} // namespace

TEST(TrendWindowTest, SpanInMinutes)
{
    TrendState s;
    setTrendSpanMinutes(s, 10);
    EXPECT_EQ(s.liveSpan, 6000000000LL);
}

TEST(TrendWindowTest, ZoomInStopsAtOneSecond)
{
    const TrendState s = stored(0, 100 * second, 50 * second);
    // The width is 1.5 s, and half of it would fall below the limit of 1 s. The new window is
    // centred on the position at 50 s, although the old one did not contain it. Zooming out
    // doubles the width to 2 s.
    TrendWindow w { 40 * second, 40 * second + 15 * second / 10 };
    zoomInTrendWindow(s, w);
    EXPECT_EQ(w, (TrendWindow { 50 * second - second / 2, 50 * second + second / 2 }));
    zoomOutTrendWindow(s, w);
    EXPECT_EQ(w, (TrendWindow { 49 * second, 51 * second }));
}

TEST(TrendWindowTest, ClampingKeepsTheWidthWhereThereIsRoom)
{
    const TrendState s = stored(0, 10 * hour, 0);
    // The window sticks out by half an hour, so it moves back by that much. The 20 minute run
    // below is shorter than its window, which shrinks to the whole run.
    TrendWindow w { 9 * hour + 30 * 60 * second, 10 * hour + 30 * 60 * second };
    clampTrendWindow(s, w);
    EXPECT_EQ(w, (TrendWindow { 9 * hour, 10 * hour }));

    const TrendState shortRun = stored(hour, hour + 20 * 60 * second, hour);
    w = { hour + 10 * 60 * second, 2 * hour + 10 * 60 * second };
    clampTrendWindow(shortRun, w);
    EXPECT_EQ(w, (TrendWindow { shortRun.start, shortRun.end }));
}

TEST(TrendWindowTest, CentringAndShifting)
{
    TrendState s = stored(0, 100 * second, 50 * second);
    TrendWindow w { 30 * second, 60 * second };
    // The position already lies inside the window, so nothing moves and the answer is false.
    EXPECT_FALSE(centreTrendWindow(s, w));
    s.position = 90 * second;
    EXPECT_TRUE(centreTrendWindow(s, w));
    // Centring on 90 s would give 75..105 s; the end of the run pushes it back to 70..100 s with
    // the width kept.
    EXPECT_EQ(w, (TrendWindow { 70 * second, 100 * second }));
    s.position = 10 * second;
    EXPECT_TRUE(centreTrendWindow(s, w));
    EXPECT_EQ(w, (TrendWindow { 0, 30 * second }));
    // A shift is a fifth of the width, here 6 s. The second shift back finds the window at the
    // start of the run and leaves it there.
    shiftTrendWindowForward(s, w);
    EXPECT_EQ(w, (TrendWindow { 6 * second, 36 * second }));
    shiftTrendWindowBack(s, w);
    shiftTrendWindowBack(s, w);
    EXPECT_EQ(w, (TrendWindow { 0, 30 * second }));
}

TEST(TrendWindowTest, HeldKeysJumpByAGrowingFractionOfTheSpan)
{
    const TrendState s = stored(0, 16000 * second, 0);
    // Up to 15 repeats there is no jump. The first one is 1/1600 of the 16000 s span, and it
    // doubles in stages to 1/25, or 640 s, where it stays from 55 repeats on.
    const std::pair<int, int64_t> cases[] = {
        { 1, 0 },
        { 15, 0 },
        { 16, 10 * second },
        { 24, 10 * second },
        { 25, 20 * second },
        { 39, 40 * second },
        { 44, 80 * second },
        { 49, 160 * second },
        { 54, 320 * second },
        { 55, 640 * second },
        { 200, 640 * second },
    };
    for (const auto& [repeats, jump] : cases)
        EXPECT_EQ(trendJump(s, repeats), jump) << repeats;
}
