/*
 * The flat spectrogram and the cascade in depth draw on a recording canvas, and the tests compare
 * the recorded texts, pens and brushes. Coordinates are pixels with y growing downwards, so a
 * higher value has a smaller y. The spectrogram tests set up their own small plots, while the
 * cascade tests share one laid-out window whose front and back edges give the numbers they expect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/skin/ColourMap.h"
#include "graph/model/SignalWindow3D.h"
#include "graph/model/SignalWindowFlat.h"
#include "graph/model/tests/PlotFixture.h"

using Ops = std::vector<std::string>;

TEST(CascadeTest, SpectrogramColourScale)
{
    struct Case {
        double value;
        int index;
    };
    // The 60 dB below the reference 1 spread over 256 steps: 0.1 is -20 dB, and 256 * 40 / 60 is
    // 170 after truncation. Zero and negative values, which have no logarithm, give 0. The top is
    // not limited here: 2 is about +6 dB and gives 281.
    for (const Case& c : { Case { 1, 256 }, { 2, 281 }, { 0.001, 0 }, { 0, 0 }, { -3, 0 }, { 0.1, 170 } }) {
        EXPECT_EQ(SignalWindowFlat::colourIndex(c.value, 1, 60), c.index) << c.value;
    }
}

TEST(CascadeTest, SingleSpectrumFillsThePlotAndLaterOnesShowNothing)
{
    FixedTextMeasure measure;
    RecordingCanvas canvas(measure);
    SignalWindowFlat flat;
    placePlot(flat, { 0, 0, 4, 10 }, 0, 4, 0, 10);
    const std::vector<std::vector<double>> spectra = { { 0, 1, 1, 1, 0.001 }, { 0, 1, 1, 1, 1 } };
    const double y[] = { 3, 3 };
    flat.drawSpectrogram(canvas, spectra, y, 1, 60, 0, 4, 0);
    // The value 1 has index 256 but is painted with entry 255.
    const uint32_t top = k6200::colourMapEntry(255);
    EXPECT_EQ(canvas.ops("fill"), (Ops { fmt::format("fill 0,0,2,11 {:06x}", top), fmt::format("fill 0,0,2,0 {:06x}", top) }));
    // One-pixel cells are lines; the row of the second spectrum has no height.
    EXPECT_EQ(canvas.ops("line"), (Ops { "line 2,11", "line 3,11", "line 4,11", "line 2,0", "line 3,0", "line 4,0" }));
    // The first spectrum is recorded as one fill, then a move and a line for x = 2, 3 and 4, so
    // call 5 begins its last cell. That cell holds 0.001, which is -60 dB, the bottom of the
    // scale.
    EXPECT_EQ(canvas.calls[5].pen.colour, k6200::colourMapEntry(0));
}

TEST(CascadeTest, RowsClimbWithTheirYValues)
{
    FixedTextMeasure measure;
    RecordingCanvas canvas(measure);
    SignalWindowFlat flat;
    placePlot(flat, { 0, 0, 2, 100 }, 0, 2, 0, 100);
    const std::vector<std::vector<double>> spectra = { { 0, 1, 1 }, { 0, 1, 1 }, { 0, 1, 1 } };
    // On this plot y = 50 is pixel 50 and y = 80 is pixel 20. Each row reaches down to the top of
    // the last one drawn; the first goes to 101, one past the plot's bottom.
    const double y[] = { 50, 40, 80 };
    flat.drawSpectrogram(canvas, spectra, y, 1, 60, 0, 2, 0);
    const Ops fills = canvas.ops("fill");
    ASSERT_EQ(fills.size(), 2u); // the second spectrum lies below the first one's row: skipped
    EXPECT_TRUE(fills[0].starts_with("fill 0,50,2,101"));
    EXPECT_TRUE(fills[1].starts_with("fill 0,20,2,50"));
}

TEST(CascadeTest, ColourBarWithItsScale)
{
    FixedTextMeasure measure;
    RecordingCanvas canvas(measure);
    SignalWindowFlat flat;
    flat.layout(measure, { 0, 0, 600, 300 }, 0, true);
    const std::vector<std::vector<double>> spectra;
    // Without spectra the y values may be null, and only the bar is drawn. The last argument is
    // its height, 100 pixels from 89 to 189; the tests above pass 0 and get no bar.
    flat.drawSpectrogram(canvas, spectra, nullptr, 1, 60, 0, 10, 100);
    const Ops lines = canvas.ops("line");
    EXPECT_GE(lines.size(), 100u);
    EXPECT_EQ(canvas.calls[1].pen.colour, k6200::colourMapEntry(255));
    // The 1 is the alignment number and the text is "[dB]", placed at 81, the middle of the bar
    // between 61 and 101.
    EXPECT_EQ(canvas.ops("text").back(), "text 81,189 1 [dB]");
    EXPECT_EQ(canvas.ops("rect").back(), "rect 61,89,101,189");
}

namespace {

struct SliceFixture : ::testing::Test {
    FixedTextMeasure measure;
    RecordingCanvas canvas { measure };
    SignalWindow3D cascade;
    void SetUp() override
    {
        cascade.layout(measure, { 0, 0, 414, 171 }, 0, true);
        cascade.xAxis.setUserRange(0, 100);
        cascade.yAxis.setRangeMode(AxisRangeMode::User);
        // The depth axis ends at 111, and the floor's back edge lies 100 pixels right of and 50
        // above its front edge.
        cascade.yAxis.setUserRange(0, 10);
        cascade.zAxis.setUserRange(0, 111);
    }
};

} // namespace

TEST_F(SliceFixture, SliceByExclusiveOrOrOnTheLayerAbove)
{
    const double values[] = { 5, 6, 7 };
    const double z[] = { 10, 50, 90 };
    canvas.xorAvailable = true;
    cascade.drawSliceAlongZ(canvas, 50, values, z, 3);
    // Drawing the same slice again by exclusive-or takes it off the screen, which works only if
    // both polygons are identical. The mode is switched off after each, so other drawing is not
    // inverted.
    cascade.drawSliceAlongZ(canvas, 50, values, z, 3);
    const Ops ops = canvas.ops();
    ASSERT_EQ(ops.size(), 6u);
    EXPECT_EQ(ops[0], "xor on");
    EXPECT_EQ(ops[1], ops[4]);
    EXPECT_EQ(ops[2], "xor off");
    EXPECT_EQ(canvas.calls[1].brush, cascade.style.cascadeCursorBrush);
    // A point has one comma, so this counts five points: the three values and two more that close
    // the shape.
    EXPECT_EQ(std::count(ops[1].begin(), ops[1].end(), ','), 5);

    canvas.calls.clear();
    canvas.xorAvailable = false;
    cascade.drawSliceAlongZ(canvas, 50, values, z, 3);
    EXPECT_EQ(canvas.ops().size(), 1u);
    EXPECT_TRUE(canvas.ops()[0].starts_with("polygon"));
    canvas.calls.clear();
    // X = 101 lies outside the axis range 0..100.
    cascade.drawSliceAlongZ(canvas, 101, values, z, 3);
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(SliceFixture, CutReplacesTheSpectrumAtItsDepth)
{
    const double values[] = { 5, 6, 7 };
    const double z[] = { 10, 50, 90 };
    cascade.drawSliceAlongZWithCut(canvas, 50, 2, 50, values, z, 3);
    ASSERT_EQ(cascade.polygonCount, 5u);
    // The depth must be set before yPixel, whose result depends on it. Point 2 is the middle
    // value: the cut's 2 takes the place of the 6 at depth 50, so the count stays at five.
    cascade.setDepth(50);
    EXPECT_EQ(cascade.polygon[2].y, cascade.yPixel(2));
}

TEST_F(SliceFixture, FilledSliceInOneColour)
{
    // The bins 0 to 100 are passed with both ends included, hence 101 values.
    std::vector<double> values(101, 4.0);
    cascade.drawFilledSlice(canvas, 0x123456, values.data(), 0, 100, 0);
    const Ops gradients = canvas.ops("gradient");
    ASSERT_EQ(gradients.size(), 6u);
    for (const std::string& g : gradients) {
        EXPECT_TRUE(g.ends_with("123456 123456")) << g;
    }
    EXPECT_TRUE(canvas.ops().front().starts_with("clippolygon 109,151"));
    // The slice narrows the clip to its own outline and must end by setting the plot's clip again,
    // or later drawing would be cut to this shape.
    EXPECT_EQ(canvas.ops().back(), "clip 109,0,410,151");
    canvas.calls.clear();
    // Depth 200 lies past the axis end at 111, and not even a clip is recorded.
    cascade.drawFilledSlice(canvas, 0, values.data(), 0, 100, 200);
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(SliceFixture, WallsCarryTheFrontTicksBack)
{
    // The ticks are laid out by hand from -50 to 50, unlike the axis range, so that the zero tick
    // falls in the middle of the span, at pixel 209.
    cascade.xAxis.ticks().layoutLinear(measure, cascade.xAxis.spanStart(), cascade.xAxis.spanEnd(), -50, 50, StepRule::Plain);
    cascade.drawWalls(canvas, false);
    // The back wall's edges, the floor's edge, and only the zero tick's line: along the floor (dx
    // = 100) and up the back wall.
    EXPECT_EQ(canvas.ops(), (Ops { "move 409,101", "line 208,101", "line 208,0", "move 208,101", "line 108,151", "move 209,150",
                                "line 309,100", "line 309,0" }));
    EXPECT_EQ(canvas.calls.back().pen, cascade.style.solidGrid);
    canvas.calls.clear();
    // With true the other ticks get lines too, so there are more moves than the three above.
    cascade.drawWalls(canvas, true);
    EXPECT_GT(canvas.ops("move").size(), 3u);
    EXPECT_EQ(canvas.pen(), DrawPen {});
}
