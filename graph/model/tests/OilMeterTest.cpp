/*
 * Checks how an oil value becomes a number of lit bars, how a state picks its picture set, and
 * where the 20 rising bars lie in the meter's rectangle.
 */
#include <gtest/gtest.h>

#include "graph/model/OilMeter.h"

TEST(OilMeterTest, LitBarsAndPictureSets)
{
    EXPECT_EQ(litOilBars(0.0), 0);
    EXPECT_EQ(litOilBars(-3.0), 0);
    EXPECT_EQ(litOilBars(2.4), 1) << "any positive value lights one";
    // A bar stands for 5, so 50 lights ten.
    EXPECT_EQ(litOilBars(50.0), 10);
    EXPECT_EQ(litOilBars(97.5), 20);
    EXPECT_EQ(litOilBars(500.0), 20);
    EXPECT_EQ(oilPicturesForState(2), OilPictureSet::Green);
    EXPECT_EQ(oilPicturesForState(3), OilPictureSet::Yellow);
    EXPECT_EQ(oilPicturesForState(4), OilPictureSet::Red);
    EXPECT_EQ(oilPicturesForState(0), OilPictureSet::None);
}

TEST(OilMeterTest, BarsRiseFromLeftToRight)
{
    const PixelRect meter { 0, 0, 205, 100 }; // 10 a column, the first 5 one wider; 5 a step
    EXPECT_EQ(oilBar(meter, 0), (PixelRect { 0, 95, 11, 100 }));
    // Bar 5 starts after five columns of 11 pixels and is six steps high: 100 - 6 * 5 = 70.
    EXPECT_EQ(oilBar(meter, 5), (PixelRect { 55, 70, 65, 100 }));
    EXPECT_EQ(oilBar(meter, 19), (PixelRect { 195, 0, 205, 100 }));
    EXPECT_EQ(oilBar({ 0, 0, 40, 10 }, 3).top, 6) << "at least a pixel a step";
}
