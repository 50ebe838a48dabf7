/*
 * Checks the marks drawn over a plot, such as cursor lines and values, labelled marks, arrows,
 * windows, flags and bars, by comparing the recorded drawing calls. Most tests use the fixture's
 * plot, where one unit is one pixel and y = 100 - value. Others call placePlot again for another
 * scale. The record is cleared between two drawings in one test, or the earlier calls would be
 * compared too.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "graph/model/tests/PlotFixture.h"
#include "text/format/NumberText.h"

using Ops = std::vector<std::string>;

namespace {

struct MarkFixture : ::testing::Test {
    FixedTextMeasure measure;
    RecordingCanvas canvas { measure };
    SignalWindowDynamic area;
    void SetUp() override { placePlot(area, { 0, 0, 100, 100 }, 0, 100, 0, 100); }
};

} // namespace

TEST_F(MarkFixture, VerticalLinesOnlyInsideTheSpan)
{
    area.drawVerticalLineAt(canvas, 100);
    area.drawVerticalLineAt(canvas, 101);
    EXPECT_EQ(canvas.ops(), (Ops { "move 100,100", "line 100,20" })); // below the Y unit's row
    canvas.calls.clear();
    // A count of 0 draws nothing. With a count of 2 the lines right of the centre come first,
    // nearest first, and then those to the left.
    area.drawSidebandLines(canvas, {}, 50, 10, 0);
    EXPECT_TRUE(canvas.calls.empty());
    area.drawSidebandLines(canvas, { 0xff, 1, PenStyle::Solid }, 50, 10, 2);
    EXPECT_EQ(canvas.ops("move"), (Ops { "move 60,100", "move 70,100", "move 40,100", "move 30,100" }));
    EXPECT_EQ(canvas.calls[0].pen.colour, 0xffu);
    EXPECT_EQ(canvas.pen(), DrawPen {});
}

TEST_F(MarkFixture, CursorValuesStayInsideThePlot)
{
    // The point is at pixel (20, 95). Two lines of 16 pixels end there, so they start at 95 - 32 =
    // 63 and at 79.
    area.drawCursorValues(canvas, 20, 5, true, true);
    const std::wstring y = graphValueText(5);
    EXPECT_EQ(canvas.ops(), (Ops { "text 21,63 0 20", "text 21,79 0 " + std::string(y.begin(), y.end()) }));
    EXPECT_TRUE(canvas.calls[0].opaque);
    canvas.calls.clear();
    area.drawCursorValues(canvas, 95, 50, true, false);
    EXPECT_EQ(canvas.ops(), (Ops { "text 95,34 2 95" })); // right-aligned left of the point
    canvas.calls.clear();
    area.drawCursorValues(canvas, 50, 99, false, true);
    // The x text's height stands above the y text even when the x text is not shown.
    EXPECT_TRUE(canvas.ops().front().starts_with("text 51,16 "));
    EXPECT_FALSE(canvas.opaqueText());
}

TEST_F(MarkFixture, LabelledMarkMovesItsTextInside)
{
    // Its lines start below the read-out line and step by the font they are drawn in.
    measure.setHeight(GraphFont::Readout, 20);
    // The mark is at pixel 2, but a 32-pixel text centred there would leave the plot, so its
    // centre moves to 17. The line stays at 2 and ends below both texts, at 36 + 16 = 52.
    area.drawLabelledMark(canvas, L"BPFO", 2.3, true);
    EXPECT_EQ(canvas.ops(), (Ops { "text 17,20 1 BPFO", "text 17,36 1 2", "move 2,100", "line 2,52" }));
    canvas.calls.clear();
    area.drawLabelledMark(canvas, L"BPFO", 100, false);
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(MarkFixture, DirectionArrow)
{
    // Points that all coincide give no direction, so no arrow is drawn.
    const double flat[] = { 5, 5, 5 };
    area.drawDirectionArrow(canvas, flat, flat, 3, 0, 100, 20, {});
    EXPECT_TRUE(canvas.calls.empty());
    const double x[] = { 50, 51 };
    const double y[] = { 50, 50 };
    // One pixel of movement is enough for a direction, and the arrow is still 20 long. Its head
    // goes 5 back and 3 to each side.
    area.drawDirectionArrow(canvas, x, y, 2, 0, 100, 20, {});
    EXPECT_EQ(canvas.ops(), (Ops { "move 50,50", "line 70,50", "line 65,53", "move 70,50", "line 65,47" }));
}

TEST_F(MarkFixture, WindowShapes)
{
    placePlot(area, { 0, 0, 300, 100 }, 0, 300, -1, 1);
    // Zero lies at y 50 and the box rises 40 of the 50 pixels above it.
    area.drawWindowBox(canvas, 10, 20);
    EXPECT_EQ(canvas.ops(), (Ops { "move 10,50", "line 10,10", "line 20,10", "line 20,50", "line 10,50" }));
    canvas.calls.clear();
    area.drawExponentialWindow(canvas, 100, 200, 200);
    const Ops ops = canvas.ops();
    // One move, the rise to the top and 100 further calls along the decay.
    ASSERT_EQ(ops.size(), 102u);
    EXPECT_EQ(ops[1], "line 100,10");
    EXPECT_EQ(ops.back(), "line 200,48"); // 5 % of 40 pixels
}

TEST_F(MarkFixture, TriangleFlagsAndBars)
{
    area.drawIndexTriangle(canvas, 4.6);
    EXPECT_EQ(canvas.ops(), (Ops { "polygon 2,107 5,102 8,107" }));
    canvas.calls.clear();
    const uint8_t flags[] = { 0, 1, 1, 2, 1 };
    // Eight indexes share one pixel here. Flags 1 and 2 both fall on column 0 and give a single
    // line, while index 4, at 0.5, is drawn in column 1.
    placePlot(area, { 0, 0, 1, 100 }, 0, 8, 0, 100);
    area.drawFlagMarks(canvas, {}, flags, 0, 4);
    EXPECT_EQ(canvas.ops(), (Ops { "move 0,1", "line 0,24", "move 1,1", "line 1,24" }));
    EXPECT_EQ(canvas.pen(), DrawPen {});

    canvas.calls.clear();
    placePlot(area, { 0, 0, 100, 100 }, 0, 10, 0, 100);
    // Bar 2 covers pixels 20 to 29. The two levels, 50 and 30, lie at y 50 and 70.
    area.drawBarCursorWithLevel(canvas, 2, 50, 30, 90);
    EXPECT_EQ(canvas.ops(), (Ops { "rect 20,50,29,101", "move 0,50", "line 90,50", "move 0,70", "line 90,70", "move 24,101", "line 24,0" }));
}
