/*
 * Checks the window of sample indexes that a graph shows, together with its cursor and second
 * cursor offset. A ViewWindow works on a ViewState held elsewhere, so changes made through it land
 * in that state. The tests cover zooming, shifting and clamping, the change to another sample
 * count or spacing, and the passing of a view from one graph to another. Both window ends are
 * inclusive, so 0..1023 holds 1024 points.
 */
#include <gtest/gtest.h>

#include "graph/model/ViewWindow.h"

namespace {

// Gathers the three numbers most tests compare, so that a single expectation covers them all and a
// failure prints them together through PrintTo.
struct Window {
    int start;
    int end;
    int cursor;
    bool operator==(const Window&) const = default;
};

void PrintTo(const Window& w, std::ostream* os)
{
    *os << w.start << ".." << w.end << " @" << w.cursor;
}

Window shown(const ViewWindow& v)
{
    return { v.start(), v.end(), v.cursor() };
}

// Fills the state through a temporary ViewWindow and returns it by value. The second offset is not
// set here and keeps its default of -1.
k6200::ViewState state(int start, int end, int cursor, int fullEnd = 1023)
{
    k6200::ViewState s;
    ViewWindow v(s);
    v.start() = start;
    v.end() = end;
    v.fullStart() = 0;
    v.fullEnd() = fullEnd;
    v.resolution() = 1.0;
    v.cursor() = cursor;
    return s;
}

const IndexAxis points1024 { 0, 1023, 1.0, 0.0 };

} // namespace

TEST(ViewWindowTest, ZoomInXHalvesAboutTheCursorAndStopsAtTheLeastWidth)
{
    k6200::ViewState s = state(0, 1023, 100);
    ViewWindow v(s);
    zoomInX(v, points1024, 8, 0, 1023);
    // Half of 1024 points is 512; centred on 100 the window would start below 0, so it moves to
    // 0..511.
    EXPECT_EQ(shown(v), (Window { 0, 511, 100 }));

    // v still refers to s, so assigning a new state is enough to give the view a new start. Its 10
    // points would halve to 5, and the least width of 8 makes it 96..103.
    s = state(96, 105, 100);
    zoomInX(v, points1024, 8, 0, 1023);
    EXPECT_EQ(shown(v), (Window { 96, 103, 100 }));
}

TEST(ViewWindowTest, ZoomOutXNeverWiderThanThePoints)
{
    k6200::ViewState s = state(0, 700, 1000);
    ViewWindow v(s);
    // Doubling 701 points exceeds the limit of 1024, which leaves the full range.
    zoomOutX(v, points1024, 1024, 0, 1023);
    EXPECT_EQ(shown(v), (Window { 0, 1023, 1000 }));
}

TEST(ViewWindowTest, ClampWindowKeepsTheWidthOrTakesTheWholeRange)
{
    struct Case {
        Window before;
        Window after;
        bool moved;
    };
    // 1000..1100 moves back by 77 to end at 1023. A window wider than the range takes all of it,
    // and in the last case a corrected cursor alone already counts as a move.
    const Case cases[] = {
        { { 10, 20, 15 }, { 10, 20, 15 }, false },
        { { 1000, 1100, 1050 }, { 923, 1023, 1023 }, true },
        { { -50, 50, -3 }, { 0, 100, 0 }, true },
        { { -5, 2000, 7 }, { 0, 1023, 7 }, true },
        { { 10, 20, 2000 }, { 10, 20, 1023 }, true },
    };
    for (const Case& c : cases) {
        k6200::ViewState s = state(c.before.start, c.before.end, c.before.cursor);
        ViewWindow v(s);
        EXPECT_EQ(clampWindow(v, points1024, 0, 1023), c.moved);
        EXPECT_EQ(shown(v), c.after);
    }
}

TEST(ViewWindowTest, ClampCursorBringsTheWindowToTheCursor)
{
    k6200::ViewState s = state(100, 200, 300);
    ViewWindow v(s);
    clampCursor(v, points1024, 0, 1023);
    // The cursor at 300 lies outside 100..200, so the window is centred on it with its width of
    // 100. For the cursor at 20 that would start at -30, hence 0..100.
    EXPECT_EQ(shown(v), (Window { 250, 350, 300 }));
    v.cursor() = 20;
    clampCursor(v, points1024, 0, 1023);
    EXPECT_EQ(shown(v), (Window { 0, 100, 20 }));
    // A kind that narrows the cursor's range keeps the cursor inside it.
    v.cursor() = 90;
    clampCursor(v, points1024, 0, 50);
    // Only the cursor is held to 50; the window contains it and so stays, even though it reaches
    // past 50.
    EXPECT_EQ(shown(v), (Window { 0, 100, 50 }));
}

TEST(ViewWindowTest, StepsGrowWhileTheKeyIsHeld)
{
    EXPECT_EQ(stepsToIndexes(2000, 400, 12), 15);
    EXPECT_EQ(stepsToIndexes(100, 400, 1), 1);
    // The result is at least 1, even with a second argument of 0 and many repeats.
    EXPECT_EQ(stepsToIndexes(100, 0, 30), 1);
}

TEST(ViewWindowTest, ANewResolutionKeepsTheCursorOnItsValue)
{
    k6200::ViewState s = state(0, 1023, 10);
    ViewWindow v(s);
    v.secondOffset() = 7;
    v.reset(2048, 0.5, 0.0);
    // The cursor's value is 10 * 1.0, which at a spacing of 0.5 is index 20. The second offset is
    // a distance and doubles likewise, from 7 to 14, while the window opens to all points.
    EXPECT_EQ(shown(v), (Window { 0, 2047, 20 }));
    EXPECT_EQ(v.secondOffset(), 14);
    EXPECT_EQ(v.fullEnd(), 2047);
}

TEST(ViewWindowTest, SetAxisKeepsAZoomedRangeOfValues)
{
    k6200::ViewState s = state(100, 200, 150);
    ViewWindow v(s);
    v.setAxis(2048, 0.5, 0.0);
    // The window ends and the cursor keep their values, so their indexes double with the halved
    // spacing.
    EXPECT_EQ(shown(v), (Window { 200, 400, 300 }));

    // Fewer points: the window moves back inside them, keeping its width.
    s = state(900, 1000, 950);
    v.setAxis(512, 1.0, 0.0);
    // Only the window is brought inside the 512 points. The cursor keeps index 950, so limiting it
    // is left to the caller, as with clampCursor.
    EXPECT_EQ(shown(v), (Window { 411, 511, 950 }));

    // A window showing everything follows the new count.
    s = state(0, 1023, 5);
    v.setAxis(400, 1.0, 0.0);
    EXPECT_EQ(shown(v), (Window { 0, 399, 5 }));
}

TEST(ViewWindowTest, SecondViewOperations)
{
    k6200::ViewState s = state(0, 999, 500, 999);
    ViewWindow v(s);
    v.zoomInAt();
    // The half width is a quarter of the old distance, 999 / 4 = 249, on both sides of 500.
    EXPECT_EQ(shown(v), (Window { 251, 749, 500 }));
    v.shiftRight();
    // A shift moves by a fifth of the distance, 498 / 5 = 99, and leaves the cursor alone.
    EXPECT_EQ(shown(v), (Window { 350, 848, 500 }));
    v.zoomOutAt();
    EXPECT_EQ(shown(v), (Window { 2, 998, 500 }));
    v.cursor() = 990;
    v.zoomInAt();
    // Centred on 990 the window would be 741..1239; it moves back to end at 999 with its width
    // kept.
    EXPECT_EQ(shown(v), (Window { 501, 999, 990 }));
    v.shiftLeft();
    EXPECT_EQ(shown(v), (Window { 402, 900, 990 }));
    v.centreOnCursor();
    // The shift left the cursor outside 402..900, so the window is centred again and stopped at
    // the end.
    EXPECT_EQ(shown(v), (Window { 501, 999, 990 }));
    // Inside the window nothing moves.
    v.cursor() = 800;
    v.centreOnCursor();
    EXPECT_EQ(shown(v), (Window { 501, 999, 800 }));
}

TEST(ViewWindowTest, AWindowThatCannotNarrowStaysAsItWas)
{
    k6200::ViewState s = state(10, 12, 11, 999);
    ViewWindow v(s);
    v.zoomInAt();
    // A quarter of the distance 2 truncates to 0, which would leave a window without width.
    EXPECT_EQ(shown(v), (Window { 10, 12, 11 }));
}

TEST(ViewWindowTest, SecondCursorDefaultsToATwentiethOfTheRange)
{
    k6200::ViewState s = state(0, 1000, 0, 1000);
    ViewWindow v(s);
    // -1 means not set. Only then does the default apply, 1000 / 20 = 50, so the later offset of 3
    // survives.
    EXPECT_EQ(v.secondOffset(), -1);
    v.setSecondCursorDefault();
    EXPECT_EQ(v.secondOffset(), 50);
    v.secondOffset() = 3;
    v.setSecondCursorDefault();
    EXPECT_EQ(v.secondOffset(), 3);
}

TEST(ViewWindowTest, LinkedViewsCopyOrCarryTheCursor)
{
    k6200::ViewState a = state(100, 300, 200);
    k6200::ViewState b = state(0, 1023, 0);
    ViewWindow from(a);
    ViewWindow to(b);
    from.secondOffset() = 10;
    // With equal spacing the target takes over the window, cursor and second offset unchanged.
    followView(from, points1024, to, points1024);
    EXPECT_EQ(shown(to), (Window { 100, 300, 200 }));
    EXPECT_EQ(to.secondOffset(), 10);

    // Half the line spacing: only the cursor follows, on the same value.
    b = state(0, 2047, 0, 2047);
    followView(from, points1024, to, { 0, 2047, 0.5, 0.0 });
    // The value 200 is index 400 at a spacing of 0.5, and the offset grows from 10 to 20.
    EXPECT_EQ(shown(to), (Window { 0, 2047, 400 }));
    EXPECT_EQ(to.secondOffset(), 20);

    // A value beyond the other graph's range stops at its end.
    followView(from, points1024, to, { 0, 255, 0.25, 100.0 });
    EXPECT_EQ(to.cursor(), 255);
}
