/*
 * Checks the geometry of the plotting areas: the rectangles each kind lays out, the pixel spans
 * and skews its axes get from them, and how the cursor moves over the samples. Layout tests go
 * through layout() with a fixed text measure, because margins depend on character sizes. Cursor
 * tests set the axis spans directly and need no layout. Expected values are whole pixels or
 * indexes, so a changed rounding shows up here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graph/model/SignalWindow2D.h"
#include "graph/model/SignalWindow3D.h"
#include "graph/model/SignalWindowCircular.h"
#include "graph/model/SignalWindowFlat.h"
#include "graph/model/tests/PlotFixture.h"

// With 8-pixel characters and 16-pixel lines the left margin is 13 * 8 + 5 and the label band
// below the plot 16 + 5.
TEST(PlottingAreaTest, LayoutWithAndWithoutAxes)
{
    FixedTextMeasure measure;
    measure.setHeight(GraphFont::Bold, 20);
    SignalWindowDynamic area;
    area.layout(measure, { 0, 0, 400, 300 }, 0, true);
    // The right edge keeps 5 pixels free, 400 - 5 = 395, and the bottom is 300 - 21 = 279. The
    // clip rectangle is one larger on both sides so that the last pixel can be drawn.
    EXPECT_EQ(area.plotRect, (PixelRect { 109, 0, 395, 279 }));
    EXPECT_EQ(area.plotClip, (PixelRect { 109, 0, 396, 280 }));
    EXPECT_EQ(area.xAxis.spanStart(), 109);
    EXPECT_EQ(area.yAxis.spanStart(), 279);
    // The Y span runs from the bottom pixel to the top one, so larger values lie higher.
    EXPECT_EQ(area.yAxis.spanEnd(), 0);

    // Two lines in the 20-pixel bold font take 40 pixels at the top. Without axes the other
    // margins vanish.
    area.layout(measure, { 0, 0, 400, 300 }, 2, false);
    EXPECT_EQ(area.plotRect, (PixelRect { 0, 40, 400, 300 }));

    area.useLeftMargin = false;
    area.layout(measure, { 10, 0, 400, 300 }, 0, true);
    EXPECT_EQ(area.plotRect.left, 15);
}

TEST(PlottingAreaTest, FlatCircularAndDepthLayouts)
{
    FixedTextMeasure measure;
    SignalWindowFlat flat;
    flat.layout(measure, { 0, 0, 300, 500 }, 0, true);
    EXPECT_EQ(flat.colourBarWidth, 20);
    // The colour bar, seven characters of labels and a gap of 5 come before the usual left margin
    // of 109.
    EXPECT_EQ(flat.plotRect.left, 20 + 7 * 8 + 5 + 109);

    SignalWindowCircular circular;
    circular.layout(measure, { 0, 0, 430, 237 }, 0, true);
    EXPECT_EQ(circular.plotRect.width(), 300);
    EXPECT_EQ(circular.plotRect.height(), 200);
    EXPECT_EQ(circular.innerRadius, 33);
    EXPECT_EQ(circular.outerRadius, 99);
    // The Y axis measures radii, not screen rows: it starts at the inner circle, a third of the
    // outer one.
    EXPECT_EQ(circular.yAxis.spanStart(), 33);
    EXPECT_EQ(circular.yAxis.spanEnd(), 99);

    SignalWindow3D cascade;
    cascade.layout(measure, { 0, 0, 414, 171 }, 0, true);
    // The margins leave 300 by 150 pixels. The front takes 200 by 100, and the back is the same
    // size, shifted 100 right and 50 up.
    EXPECT_EQ(cascade.frontRect, (PixelRect { 109, 50, 309, 150 }));
    EXPECT_EQ(cascade.backRect, (PixelRect { 209, 0, 409, 100 }));
    // The Z axis is as long as the diagonal between front and back: sqrt(100 * 100 + 50 * 50) is
    // 111.8, cut to 111. The skews are the shift per Z pixel, 100 / 111 and -50 / 111.
    EXPECT_EQ(cascade.zAxis.spanEnd(), 111);
    EXPECT_NEAR(cascade.skewX, 0.9009, 1e-4);
    EXPECT_NEAR(cascade.skewY, -0.4505, 1e-4);
    // One unit is now one Z pixel, so depth 100 moves the origins by 100 * 0.9009, about 90, and
    // by 100 * -0.4505, about -45.
    cascade.zAxis.setUserRange(0, 111);
    cascade.setDepth(100);
    EXPECT_EQ(cascade.xAxis.pixelOrigin(), 90);
    EXPECT_EQ(cascade.yAxis.pixelOrigin(), -45);
}

TEST(PlottingAreaTest, ProportionalStretchesTheLongerSide)
{
    FixedTextMeasure measure;
    struct Case {
        PixelRect rect;
        double xWidth, yWidth;
    };
    // The margins leave 400 by 200 pixels and then 200 by 400. The shorter side keeps a range of
    // 0.9 and the longer one doubles it, so a unit is equally long both ways.
    for (const Case& c : { Case { { 0, 0, 514, 221 }, 1.8, 0.9 }, { { 0, 0, 314, 421 }, 0.9, 1.8 } }) {
        SignalWindowProporcional area;
        area.yAxis.setRangeMode(AxisRangeMode::User);
        area.layout(measure, c.rect, 0, true);
        EXPECT_DOUBLE_EQ(area.xAxis.shownRange().width(), c.xWidth);
        EXPECT_DOUBLE_EQ(area.yAxis.shownRange().width(), c.yWidth);
    }
}

// A plot without size used to divide by zero in the stretch, the skews and the cursor stride.
TEST(PlottingAreaTest, ZeroSizedPlotsStayFinite)
{
    FixedTextMeasure measure;
    SignalWindowProporcional flatArea;
    // 114 - 109 - 5 and 21 - 21 both leave 0 pixels for the plot.
    flatArea.layout(measure, { 0, 0, 114, 21 }, 0, true);
    EXPECT_DOUBLE_EQ(flatArea.xAxis.shownRange().width(), 0.9);
    SignalWindow3DProporcional cascade;
    cascade.layout(measure, { 0, 0, 114, 21 }, 0, true);
    EXPECT_EQ(cascade.skewX, 0.0);
    EXPECT_EQ(cascade.skewY, 0.0);
    SignalWindowDynamic area;
    area.xAxis.setPixelSpan(50, 50);
    // With no pixels to spread the samples over, the stride is the whole count.
    EXPECT_EQ(area.cursorStride(100, 12, false), 100);
}

TEST(PlottingAreaTest, CursorStrides)
{
    SignalWindowDynamic area;
    area.xAxis.setPixelSpan(0, 500);
    struct Case {
        int repeats;
        bool fine;
        int stride;
    };
    // 1000 samples on 500 pixels are two a pixel, the coarse stride, which doubles from 15 repeats
    // on. The fine stride starts at one sample and grows at 10, 15 and 20 repeats.
    for (const Case& c : { Case { 0, true, 1 }, { 9, true, 1 }, { 10, true, 2 }, { 14, true, 2 }, { 15, true, 4 },
             { 19, true, 4 }, { 20, true, 6 }, { 0, false, 2 }, { 14, false, 2 }, { 15, false, 4 } }) {
        EXPECT_EQ(area.cursorStride(1000, c.repeats, c.fine), c.stride) << c.repeats << c.fine;
    }
    area.xAxis.setUserRange(0, 1000);
    EXPECT_EQ(area.nextCursorIndex(nullptr, 0, 999, 100, 0, 1000, 0, true, true), 101);
    EXPECT_EQ(area.previousCursorIndex(nullptr, 0, 999, 100, 0, 1000, 15, true, false), 96);
    // A stride of 4 from 998 would pass the end, so the index is held at 999.
    EXPECT_EQ(area.nextCursorIndex(nullptr, 0, 999, 998, 0, 1000, 15, true, false), 999);
    EXPECT_EQ(area.nextCursorIndex(nullptr, 0, 0, 0, 0, 1000, 0, true, false), 0);
}

// Ten samples a pixel: the peak mode lands on the largest sample of the next column.
TEST(PlottingAreaTest, CursorStepsByPixelColumns)
{
    SignalWindowDynamic area;
    area.xAxis.setPixelSpan(0, 10);
    area.xAxis.setUserRange(0, 100);
    std::vector<double> values(100, 1.0);
    values[20] = 9;
    values[3] = 7;
    EXPECT_EQ(area.nextCursorIndex(values.data(), 0, 99, 5, 0, 99, 0, false, false), 20);
    EXPECT_EQ(area.nextCursorIndex(values.data(), 0, 99, 5, 0, 99, 0, true, false), 5 + 99 / 10); // a pixel's samples
    area.xAxis.setScale(AxisScale::Log);
    area.xAxis.setUserRange(1, 100);
    // On a logarithmic axis the first samples lie more than a pixel apart, and a step back from 1
    // still arrives at 0.
    EXPECT_EQ(area.previousCursorIndex(values.data(), 0, 99, 1, 0, 99, 0, false, false), 0);
}

TEST(PlottingAreaTest, IndexSearches)
{
    const double values[] = { 1, 2, 3 };
    struct Case {
        double x;
        int count;
        int index;
    };
    // A value outside the list gives the nearer end, a tie such as 2.5 gives the lower index, and
    // an empty list gives -1.
    for (const Case& c : { Case { 2.5, 3, 1 }, { 0, 3, 0 }, { 5, 3, 2 }, { 3, 3, 2 }, { 1.6, 3, 1 }, { 1, 0, -1 } }) {
        EXPECT_EQ(findNearestIndex(c.x, values, c.count), c.index) << c.x;
    }

    SignalWindowDynamic area;
    area.xAxis.setPixelSpan(0, 100);
    area.xAxis.setUserRange(0, 100);
    const double times[] = { 0, 1, 2, 10, 11, 30 };
    int out = -7;
    // The second argument is the current index, or -1 for a position between the two indexes that
    // follow. From time 1 the next value at least 5 pixels on is 10, index 3.
    EXPECT_TRUE(area.nextIndexByPixels(times, 1, -1, -1, 6, 5, out));
    EXPECT_EQ(out, 3);
    // No later value is 50 pixels away, so the search settles for the last one. It returns false
    // only when nothing lies further on.
    EXPECT_TRUE(area.nextIndexByPixels(times, -1, 3, 4, 6, 50, out));
    EXPECT_EQ(out, 5);
    EXPECT_FALSE(area.nextIndexByPixels(times, 5, -1, -1, 6, 5, out));
    EXPECT_TRUE(area.previousIndexByPixels(times, 5, -1, -1, 6, 15, out));
    EXPECT_EQ(out, 4);
    EXPECT_TRUE(area.previousIndexByPixels(times, 2, -1, -1, 6, 5, out));
    EXPECT_EQ(out, 0);
    EXPECT_FALSE(area.previousIndexByPixels(times, -1, 3, 0, 6, 5, out));
    // A position before the first value or after the last one steps onto it, however near.
    EXPECT_TRUE(area.nextIndexByPixels(times, -1, -1, 0, 6, 5, out));
    EXPECT_EQ(out, 0);
    EXPECT_TRUE(area.previousIndexByPixels(times, -1, 5, 6, 6, 5, out));
    EXPECT_EQ(out, 5);
}

TEST(PlottingAreaTest, PhaseAxis)
{
    SignalWindowDynamic area;
    area.setPhaseAxis(true);
    EXPECT_EQ(area.yAxis.userRange(), (ValueRange { 0, 360 }));
    EXPECT_FALSE(area.yAxis.pixels().isMonotonic());
    // The same area is switched back, so this call also has to undo what the first one set.
    area.setPhaseAxis(false);
    EXPECT_EQ(area.yAxis.userRange(), (ValueRange { -180, 180 }));
    EXPECT_TRUE(area.yAxis.pixels().isMonotonic());
    EXPECT_EQ(area.yAxis.labelStyle(), AxisLabelStyle::Phase);
}
