#include <gtest/gtest.h>

#include "graph/model/ValueWidgets.h"

TEST(ValueWidgetsTest, ItemsSitInANearSquareGrid)
{
    EXPECT_EQ(placeValueItems(1, 300, 200, 100, 50), (std::vector<GraphPoint> { { 100, 75 } }));
    const std::vector<GraphPoint> three = placeValueItems(3, 200, 200, 0, 0);
    EXPECT_EQ(three, (std::vector<GraphPoint> { { 50, 50 }, { 150, 50 }, { 50, 150 } })) << "2 x 2, one cell empty";
    const std::vector<GraphPoint> five = placeValueItems(5, 300, 200, 0, 0);
    EXPECT_EQ(five[3], (GraphPoint { 50, 150 })) << "2 rows of 3";
    EXPECT_EQ(placeValueItems(2, 200, 100, 51, 0)[0].x, 25) << "each half truncated on its own";
    EXPECT_TRUE(placeValueItems(0, 300, 200, 100, 50).empty()) << "no items, no division by the rows";
}

TEST(ValueWidgetsTest, NeedleRisesAndFallsAtItsRates)
{
    DialLevel dial;
    int steps = 0;
    while (dial.displayed < 50.0 && steps < 100) {
        dial.step(1000.0);
        ++steps;
    }
    EXPECT_EQ(steps, 13) << "12 steps of 8 dB and one of 4";
    steps = 0;
    while (dial.displayed > -50.0 && steps < 100) {
        dial.step(0.0);
        ++steps;
    }
    EXPECT_EQ(steps, 25);
    dial.step(-1.0);
    EXPECT_EQ(dial.displayed, -50.0) << "a negative value drives the needle to the bottom";
}

TEST(ValueWidgetsTest, UltrasoundTexts)
{
    double db = 0.0;
    EXPECT_EQ(ultrasoundLevelText(0.001, 0.001, db), L"0");
    EXPECT_EQ(ultrasoundLevelText(0.0, 0.001, db), L"-");
    EXPECT_EQ(ultrasoundLevelText(1e300, 0.001, db), L"999");
    double shock = 0.0;
    EXPECT_EQ(shockFactorText(0.5, shock), L"1.0");
    EXPECT_EQ(shockFactorText(9.95, shock), L"10");
    EXPECT_EQ(shockFactorText(5000.0, shock), L"1000");
    EXPECT_EQ(shockFactorText(0.0, shock), L"-");
}

TEST(ValueWidgetsTest, LevelScaleWithAnEmptyRangeStaysAtTheStart)
{
    LevelScale scale;
    scale.set(0.0, 100.0, 10, 111);
    EXPECT_EQ(scale.pixel(50.0), 60);
    scale.set(40.0, 40.0, 10, 111);
    EXPECT_EQ(scale.pixel(40.0), 10);
    EXPECT_EQ(scale.pixel(90.0), 10);
}
