/*
 * Exercises an axis through its ranges: a full range derived from user, data or band limits, and a
 * shown range that zooming and shifting move within it. Most tests set a range, apply a few steps
 * and read the shown range after each, so later expectations depend on the earlier steps. The rest
 * check the mapping to pixels, the limits on zero or huge input, and when the tick list is
 * rebuilt.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graph/model/GraphAxis.h"
#include "graph/model/testing/FixedTextMeasure.h"

TEST(GraphAxisTest, StartsShowingTheDefaultUserRange)
{
    GraphAxis axis;
    EXPECT_EQ(axis.fullRange(), (ValueRange { 0, 0.9 }));
    EXPECT_EQ(axis.shownRange(), (ValueRange { 0, 0.9 }));
}

TEST(GraphAxisTest, EqualUserEndsAreSpreadApart)
{
    struct Case {
        double value;
        ValueRange range;
    };
    // Equal ends are moved apart by one percent of the value, 5 giving 5 - 0.05 and 5 + 0.05. For
    // zero that would still be an empty range, so it gets -1 to 1.
    for (const Case& c : { Case { 5, { 4.95, 5.05 } }, { 0, { -1, 1 } }, { -2, { -2.02, -1.98 } } }) {
        GraphAxis axis;
        axis.setUserRange(c.value, c.value);
        EXPECT_DOUBLE_EQ(axis.shownRange().low, c.range.low) << c.value;
        EXPECT_DOUBLE_EQ(axis.shownRange().high, c.range.high) << c.value;
    }
}

TEST(GraphAxisTest, NiceRoundingTakesInZero)
{
    struct Case {
        ValueRange data, full;
    };
    for (const Case& c : { Case { { 3, 7 }, { 0, 8 } }, { { -3, 7 }, { -8, 8 } }, { { -7, -3 }, { -8, 0 } } }) {
        GraphAxis axis;
        axis.setRangeMode(AxisRangeMode::Data);
        axis.setDataRange(c.data.low, c.data.high);
        EXPECT_EQ(axis.fullRange(), c.full) << c.data.low << ".." << c.data.high;
        EXPECT_EQ(axis.shownRange(), c.full);
    }
}

TEST(GraphAxisTest, RangesBeyondTheLargestFloatAreIgnored)
{
    GraphAxis axis;
    axis.setRangeMode(AxisRangeMode::Data);
    // The largest float is about 3.4e38. One end beyond it discards the whole call, so the valid
    // end 1 is not taken over either.
    axis.setDataRange(1, 3.5e38);
    axis.setUserRange(-3.5e38, 1);
    EXPECT_EQ(axis.dataRange(), (ValueRange { 0, 0.9 }));
    EXPECT_EQ(axis.userRange(), (ValueRange { 0, 0.9 }));
}

TEST(GraphAxisTest, ZoomAtAZeroEndKeepsTheZero)
{
    GraphAxis up;
    up.setUserRange(0, 10);
    // Each zoom halves the span. Zooming about the middle would give 2.5 to 7.5; an end at zero
    // stays put instead.
    up.zoomIn();
    EXPECT_EQ(up.shownRange(), (ValueRange { 0, 5 }));
    up.zoomIn();
    EXPECT_EQ(up.shownRange(), (ValueRange { 0, 2.5 }));
    up.zoomOut();
    EXPECT_EQ(up.shownRange(), (ValueRange { 0, 5 }));

    GraphAxis down;
    down.setUserRange(-10, 0);
    down.zoomIn();
    EXPECT_EQ(down.shownRange(), (ValueRange { -5, 0 }));
    down.zoomOut();
    EXPECT_EQ(down.shownRange(), (ValueRange { -10, 0 }));
}

TEST(GraphAxisTest, NothingMovesBeyondTheFullRange)
{
    GraphAxis axis;
    axis.setUserRange(0, 10);
    axis.zoomOut();
    axis.shiftUp();
    axis.shiftDown();
    EXPECT_EQ(axis.shownRange(), (ValueRange { 0, 10 }));
    // A span of 5 centred on 8 would be 5.5 to 10.5, so it is pushed back to end at 10.
    axis.zoomInAt(8);
    EXPECT_EQ(axis.shownRange(), (ValueRange { 5, 10 }));
    axis.shiftUp();
    EXPECT_EQ(axis.shownRange(), (ValueRange { 5, 10 }));
    axis.shiftDown();
    EXPECT_EQ(axis.shownRange(), (ValueRange { 4, 9 }));
    // The value 1 lies below the shown 4 to 9. The result matches centring on it, -1.5 to 3.5, and
    // then pushing the span back inside the full range.
    axis.EnsureVisible(1);
    EXPECT_EQ(axis.shownRange(), (ValueRange { 0, 5 }));
}

TEST(GraphAxisTest, ShownRangeKeepsItsPlaceWhenTheFullRangeChanges)
{
    GraphAxis axis;
    axis.setUserRange(0, 10);
    axis.zoomInAt(10);
    EXPECT_EQ(axis.shownRange(), (ValueRange { 5, 10 }));
    // Both ranges scale with the factor, so the upper half stays the upper half: 5 to 10 becomes
    // 10 to 20.
    axis.setUnitFactor(2);
    EXPECT_EQ(axis.fullRange(), (ValueRange { 0, 20 }));
    EXPECT_EQ(axis.shownRange(), (ValueRange { 10, 20 }));
    EXPECT_EQ(axis.scaleMapping().toPixelF(9), 18);
}

TEST(GraphAxisTest, DecibelTopRoundsUpToTwentyDecibelSteps)
{
    GraphAxis axis;
    axis.setScale(AxisScale::Decibel);
    axis.setRangeMode(AxisRangeMode::Data);
    // The upper end is -7 dB, which rounds up to 0 dB; the dynamic range set later is measured
    // down from that top.
    axis.setDataRange(0.01, std::pow(10.0, -7.0 / 20));
    EXPECT_DOUBLE_EQ(axis.fullRange().high, 0);
    EXPECT_NEAR(axis.fullRange().low, -40, 1e-9);
    axis.setDynamicRange(60);
    EXPECT_NEAR(axis.fullRange().low, -60, 1e-9);
}

TEST(GraphAxisTest, LogAxisMapsThroughDecibels)
{
    GraphAxis axis;
    axis.setScale(AxisScale::Log);
    axis.setPixelSpan(0, 300);
    axis.setUserRange(1, 1000);
    // 1 to 1000 is three decades over 300 pixels, 100 for each, so 10 lies at pixel 100.
    EXPECT_EQ(axis.pixels().toPixel(10), 100);
    EXPECT_EQ(axis.pixels().toPixel(1000), 300);
    EXPECT_TRUE(axis.pixels().isInvalidValue(0));
}

// All-zero data used to leave the bottom of the range dividing by ten for ever.
TEST(GraphAxisTest, ZeroTopOfLogAndDecibelAxesIsBounded)
{
    for (AxisScale scale : { AxisScale::Log, AxisScale::Decibel }) {
        GraphAxis axis;
        axis.setScale(scale);
        axis.setRangeMode(AxisRangeMode::Data);
        axis.setDataRange(0, 0);
        axis.setDataRange(0, 0.0); // unchanged: ignored
        axis.setUserRange(0, 0);
        const ValueRange full = axis.fullRange();
        EXPECT_TRUE(std::isfinite(full.low) && std::isfinite(full.high)) << static_cast<int>(scale);
        EXPECT_LT(full.low, full.high);
    }
}

TEST(GraphAxisTest, BandRangeIsAnIndexAxisOfWholeBands)
{
    GraphAxis axis;
    axis.setUnitFactor(3);
    axis.setBandRange(0, 9);
    // The upper end is one past the last band, which gives band 9 its full width. The unit factor
    // of 3 is reset to 1, as band indices carry no unit.
    EXPECT_EQ(axis.fullRange(), (ValueRange { 0, 10 }));
    EXPECT_EQ(axis.pixelOrigin(), 1);
    EXPECT_EQ(axis.unitFactor(), 1);
}

TEST(GraphAxisTest, ZoomStopsWhenThePixelsRunOut)
{
    GraphAxis axis;
    axis.setPixelSpan(0, 500);
    axis.setUserRange(0, 1);
    int zooms = 0;
    // The count of 100 only keeps the test from hanging if the axis never stops being drawable.
    while (axis.isDrawable() && zooms < 100) {
        axis.zoomIn();
        ++zooms;
    }
    EXPECT_LT(zooms, 20);
    axis.setZoomable(false);
    EXPECT_FALSE(axis.isDrawable());
}

TEST(GraphAxisTest, TickListIsRemadeOnlyAfterAChange)
{
    FixedTextMeasure measure;
    GraphAxis axis;
    axis.setPixelSpan(0, 500);
    axis.setUserRange(0, 10);
    axis.layoutTicks(measure);
    const size_t count = axis.tickCount();
    // One tick for each whole number from 0 to 10, both ends included.
    EXPECT_EQ(count, 11u);
    axis.ticks().clampHighEdge = false; // not a layout input: the list stays
    axis.layoutTicks(measure);
    EXPECT_EQ(axis.tickCount(), count);
    axis.zoomIn();
    axis.layoutTicks(measure);
    // After zooming to 0 to 5 the list must be new: its last label is now the new upper end.
    EXPECT_EQ(axis.ticks().labels().back().text, L"5.0");
}
