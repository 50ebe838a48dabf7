/*
 * Checks the parts of numeric and dial displays: the grid positions of items, the movement of a
 * needle, the value texts and the scale from level to pixel. Each test calls its function or small
 * object directly, with the limits and the empty cases among the inputs.
 */
#include <gtest/gtest.h>

#include "graph/model/ValueWidgets.h"

TEST(ValueWidgetsTest, ItemsSitInANearSquareGrid)
{
    // The result is the top left corner: the cell centre (150, 100) less half the item size of 100
    // x 50. Items of size 0 in the next cases therefore give the cell centres.
    EXPECT_EQ(placeValueItems(1, 300, 200, 100, 50), (std::vector<GraphPoint> { { 100, 75 } }));
    const std::vector<GraphPoint> three = placeValueItems(3, 200, 200, 0, 0);
    EXPECT_EQ(three, (std::vector<GraphPoint> { { 50, 50 }, { 150, 50 }, { 50, 150 } })) << "2 x 2, one cell empty";
    const std::vector<GraphPoint> five = placeValueItems(5, 300, 200, 0, 0);
    EXPECT_EQ(five[3], (GraphPoint { 50, 150 })) << "2 rows of 3";
    // The cell centre is 50 and half of 51 truncates to 25, leaving 25. Halving the difference,
    // (100 - 51) / 2, would give 24.
    EXPECT_EQ(placeValueItems(2, 200, 100, 51, 0)[0].x, 25) << "each half truncated on its own";
    EXPECT_TRUE(placeValueItems(0, 300, 200, 100, 50).empty()) << "no items, no division by the rows";
}

TEST(ValueWidgetsTest, NeedleRisesAndFallsAtItsRates)
{
    DialLevel dial;
    int steps = 0;
    // The needle starts at the bottom, -50, and has 100 dB to climb. The limit of 100 steps ends
    // the loop if it gets stuck.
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
    // Falling takes 4 dB a step, half the rising rate: 100 / 4 = 25.
    EXPECT_EQ(steps, 25);
    dial.step(-1.0);
    EXPECT_EQ(dial.displayed, -50.0) << "a negative value drives the needle to the bottom";
}

TEST(ValueWidgetsTest, UltrasoundTexts)
{
    double db = 0.0;
    // A level equal to the reference is 0 dB. Zero has no level and reads as a dash, and very
    // large values are held at 999.
    EXPECT_EQ(ultrasoundLevelText(0.001, 0.001, db), L"0");
    EXPECT_EQ(ultrasoundLevelText(0.0, 0.001, db), L"-");
    EXPECT_EQ(ultrasoundLevelText(1e300, 0.001, db), L"999");
    double shock = 0.0;
    // The factor is held between 1 and 1000, and the decimal is dropped once the value rounds to
    // 10.
    EXPECT_EQ(shockFactorText(0.5, shock), L"1.0");
    EXPECT_EQ(shockFactorText(9.95, shock), L"10");
    EXPECT_EQ(shockFactorText(5000.0, shock), L"1000");
    EXPECT_EQ(shockFactorText(0.0, shock), L"-");
}

TEST(ValueWidgetsTest, DialValueTextGivesVoltsThenTheSensorsUnit)
{
    struct Case {
        double value;
        double factor;
        std::wstring unit;
        std::wstring text;
    };
    // The volts are value times factor, 14.1421 * 0.1 = 1.41, and the second number is the value
    // itself. Without a unit the whole text is empty, volts included.
    const Case cases[] = {
        { 14.1421, 0.1, L"g", L"1.41 V; 14.1 g" },
        { 0.0, 0.1, L"mm/s", L"0.000 V; 0.000 mm/s" },
        { 250.0, 0.001, L"mV", L"0.250 V; 250 mV" },
        { 3.0, 1.0, L"", L"" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dialValueText(c.value, c.factor, c.unit), c.text) << c.value << " " << c.factor;
    }
}

TEST(ValueWidgetsTest, LevelScaleWithAnEmptyRangeStaysAtTheStart)
{
    LevelScale scale;
    scale.set(0.0, 100.0, 10, 111);
    EXPECT_EQ(scale.pixel(50.0), 60);
    // Both limits are 40, so there is no span to divide by; the level 90 goes to the start pixel
    // as well.
    scale.set(40.0, 40.0, 10, 111);
    EXPECT_EQ(scale.pixel(40.0), 10);
    EXPECT_EQ(scale.pixel(90.0), 10);
}
