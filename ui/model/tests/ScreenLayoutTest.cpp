/*
 * Checks the pixel geometry of the screen: soft key rectangles, page area, clock and battery
 * corners, the scale, the division into columns and the heights of the graphs. At 800 x 600 the
 * layout comes from fixed coordinates, while the other sizes tried here go through formulas. The
 * expected values are mostly written as the sums they come from.
 */
#include "ui/model/ScreenLayout.h"

#include <gtest/gtest.h>

#include "ui/model/PageMetrics.h"

using namespace softkeys;

TEST(ScreenLayout, TheHandheldScreenUsesTheFixedTable)
{
    const ScreenLayout l = ScreenLayout::compute(800, 600, 20, 18);
    // A rectangle lists left, top, right and bottom, so this key is 86 by 86 pixels.
    EXPECT_EQ(l.keys[F10Key], (PixelRect { 0, 4, 86, 90 }));
    EXPECT_EQ(l.keys[F3Key], (PixelRect { 0, 488, 86, 574 }));
    EXPECT_EQ(l.keys[UpKey], (PixelRect { 714, 4, 800, 90 }));
    EXPECT_EQ(l.keys[RightKey], (PixelRect { 714, 488, 800, 574 }));
    EXPECT_EQ(l.keys[F5Key], (PixelRect { 90, 536, 176, 600 }));
    EXPECT_EQ(l.keys[F9Key], (PixelRect { 618, 536, 704, 600 }));
    EXPECT_EQ(l.pageArea, (PixelRect { 90, 0, 710, 535 }));
    EXPECT_EQ(l.clockRect(), (PixelRect { 0, 574, 90, 600 }));
    EXPECT_EQ(l.batteryRect(), (PixelRect { 749, 583, 800, 600 }));
}

TEST(ScreenLayout, OtherSizesAreComputed)
{
    // One pixel wider than the handheld: formulas, keys 86 wide, the bottom row spread with equal gaps.
    const ScreenLayout l = ScreenLayout::compute(801, 600, 20, 18);
    // The bottom row takes 64 pixels at scale 1, so the side keys end at 536.
    const int d = 600 - 64;
    EXPECT_EQ(l.bottomRowTop, d);
    EXPECT_EQ(l.keys[F3Key].bottom, d);
    // (d - 4p) / 5 is above 86: keys 86 high, the rest shared by the four gaps.
    EXPECT_EQ(l.keys[F3Key].height(), 86);
    // 430 is five keys of 86. The 106 pixels left over, divided by four in integers, give gaps of
    // 26.
    EXPECT_EQ(l.keys[F2Key].bottom, l.keys[F3Key].top - (d - 430) / 4);
    EXPECT_EQ(l.keys[UpKey].left, 801 - 86);
    EXPECT_EQ(l.keys[F5Key].left, 86);
    EXPECT_EQ(l.keys[F9Key].right, 801 - 86);
    // The first gap is the measure for the others. Pixels that do not divide evenly go into the
    // key widths, so a key may be one pixel wider than its right neighbour.
    const int gap = l.keys[F6Key].left - l.keys[F5Key].right;
    for (int key = F6Key; key <= F9Key; ++key) {
        EXPECT_EQ(l.keys[key].left - l.keys[key - 1].right, gap);
        EXPECT_LE(l.keys[key - 1].width() - l.keys[key].width(), 1);
    }

    // A larger screen scales the keys by the narrower ratio (1024 / 600 against 1280 / 800) and keeps
    // its gaps off the small font's two lines.
    const ScreenLayout tall = ScreenLayout::compute(1280, 1024, 20, 18);
    EXPECT_DOUBLE_EQ(tall.scale, 1.6);
    // 86 * 1.6 = 137.6 is rounded to 138, and the bottom row's 64 * 1.6 = 102.4 to the 102 used
    // below.
    EXPECT_EQ(tall.keyWidth, 138);
    EXPECT_EQ(tall.keyTextOffset, 18);
    const int tallRowTop = 1024 - 102;
    EXPECT_EQ(tall.keys[F10Key].height(), 138);
    EXPECT_EQ(tall.keys[UpKey].width(), 138);
    // From the row top at 922, two small font lines of 18 and five keys of 138 are taken off; the
    // 196 left give four gaps of 49.
    EXPECT_EQ(tall.keys[F2Key].bottom, tall.keys[F3Key].top - (tallRowTop - 36 - 5 * 138) / 4);
    EXPECT_EQ(tall.keys[F3Key].bottom, tallRowTop);
    EXPECT_GE(tall.keys[F10Key].top, 0);
    // The page keeps four pixels from the side keys and ends one pixel above the bottom row.
    EXPECT_EQ(tall.pageArea, (PixelRect { 142, 0, 1280 - 142, tallRowTop - 1 }));
    EXPECT_EQ(tall.keys[F5Key].left, 138);
    EXPECT_EQ(tall.keys[F9Key].right, 1280 - 138);
    // A short one keeps the handheld's scale and gives smaller keys with gaps of 15 points.
    const ScreenLayout small = ScreenLayout::compute(640, 480, 20, 18);
    EXPECT_DOUBLE_EQ(small.scale, 1.0);
    EXPECT_EQ(small.keyWidth, 86);
    // 416 is 480 less the bottom row of 64. Four gaps of 20 take 80 of it, which leaves keys 67
    // high, lower than they are wide.
    EXPECT_EQ(small.keys[F3Key].height(), (416 - 80) / 5);
    EXPECT_EQ(small.keys[F2Key].bottom, small.keys[F3Key].top - 20);
}

TEST(ScreenLayout, TheScaleFollowsTheNarrowerRatioAndNeverShrinks)
{
    // The scale is the smaller of width / 800 and height / 600, but at least 1: 1920 x 1080 gives
    // min(2.4, 1.8) = 1.8, while 2000 x 480 would give 0.8 and is raised to 1.
    const struct {
        int width;
        int height;
        double scale;
    } cases[] = {
        { 800, 600, 1.0 },
        { 640, 480, 1.0 },
        { 1024, 768, 1.28 },
        { 1920, 1080, 1.8 },
        { 1920, 600, 1.0 },
        { 2000, 480, 1.0 },
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ScreenLayout::scaleFor(c.width, c.height), c.scale) << c.width << "x" << c.height;
    }
}

TEST(ScreenLayout, ColumnsShareTheRemainderFromTheLeft)
{
    std::array<PixelRect, 3> r;
    // Two gaps of 2 leave 96 of the 100 pixels, 32 for each column.
    divideIntoColumns(r, 3, 0, 10, 0, 100, 2);
    EXPECT_EQ(r[0].width(), 32);
    EXPECT_EQ(r[2].right, 100);
    // Now 97 pixels are shared, and the odd one goes to the first column.
    divideIntoColumns(r, 3, 0, 10, 0, 101, 2);
    EXPECT_EQ(r[0].width(), 33);
    EXPECT_EQ(r[1].width(), 32);
    EXPECT_EQ(r[2].right, 101);
}

TEST(PageMetrics, GraphHeightsFollowTheFontsAndTheLimit)
{
    PageMetrics::Inputs in;
    in.pageWidth = 620;
    in.pageHeight = 535;
    in.statusBarHeight = 40;
    in.smallFontHeight = 18;
    in.labelFontHeight = 23;
    in.valueTextHeight = 15;
    const PageMetrics m = PageMetrics::compute(in);
    EXPECT_EQ(m.workArea, (PixelRect { 0, 40, 620, 535 }));
    EXPECT_EQ(m.graphHeights[0], std::max(23, 36) + 2 + 18 + 6);
    EXPECT_EQ(m.dynamicRowHeight, 5 * 15 + 5);
    EXPECT_EQ(m.graphHeights[1], 18 + 6 + 80 - 1);
    EXPECT_EQ(m.graphHeights[2], 18 + 6 + 2 * 65 - 1);
    EXPECT_EQ(m.graphHeights[3], 18 + 3 * 65 + 6 - 1);
    EXPECT_EQ(m.graphHeights[4], 18 + 3 * 62 + 6);

    in.minimumDynamicHeight = 1000;
    // A minimum of 1000 is cut to one and a half work areas: 495 * 3 / 2 = 742 in integers, less
    // 1.
    EXPECT_EQ(PageMetrics::compute(in).graphHeights[1], (535 - 40) * 3 / 2 - 1);
}
