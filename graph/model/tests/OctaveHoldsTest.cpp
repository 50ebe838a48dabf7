/*
 * Tests the peak marks kept over a series of octave spectra, along with the rule for the weighted
 * total and the cursor's step sizes. reset sets the number of bands and empties the marks, update
 * raises them, and fall lowers only the falling ones by pixels of the given axis.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graph/model/CursorSteps.h"
#include "graph/model/OctaveHolds.h"

TEST(OctaveHoldsTest, WeightedTotalOnlyWithAWeightingOnTheFullRange)
{
    struct Case {
        uint32_t weighting, range;
        bool weighted;
    };
    // Weightings 1 and 4 are the ends of the accepted range, 0 and 5 its neighbours outside.
    const Case cases[] = { { 0, 0, false }, { 1, 0, true }, { 4, 0, true }, { 5, 0, false }, { 2, 1, false } };
    for (const Case& c : cases)
        EXPECT_EQ(hasWeightedTotal(c.weighting, c.range), c.weighted) << c.weighting << "/" << c.range;
}

TEST(OctaveHoldsTest, HoldsRiseAndFallingPeaksSinkAtLeastAPixel)
{
    OctaveHolds holds;
    holds.reset(3);
    const std::vector<double> first { 1, 5, 3 };
    const std::vector<double> second { 2, 4, 3 };
    // The last two arguments are totals, each held on its own: 6 outlasts 5, and 7 rises to 8.
    holds.update(first.data(), 3, 6, 7);
    holds.update(second.data(), 3, 5, 8);
    EXPECT_EQ(holds.maxHold, (std::vector<double> { 2, 5, 3 }));
    EXPECT_EQ(holds.maxTotals[0], 6);
    EXPECT_EQ(holds.maxTotals[1], 8);

    GraphAxis low; // a plot 50 pixels high: 0..10 over 50 pixels, one pixel is 0.2
    low.setPixelSpan(50, 0);
    low.setUserRange(0, 10);
    holds.fall(low);
    EXPECT_NEAR(holds.falling[1], 4.8, 1e-9);
    EXPECT_NEAR(holds.fallingTotals[1], 7.8, 1e-9);
    EXPECT_EQ(holds.maxHold[1], 5) << "the hold does not fall";

    GraphAxis tall; // 300 pixels: 300 / 100 + 1 = 4 pixels a tick
    tall.setPixelSpan(300, 0);
    tall.setUserRange(0, 30);
    // A pixel is 30 / 300 = 0.1 here, so four pixels take 0.4 from 4.8.
    holds.fall(tall);
    EXPECT_NEAR(holds.falling[1], 4.4, 1e-9);

    holds.reset(2);
    EXPECT_EQ(holds.falling.size(), 2u);
    holds.fall(tall);
    EXPECT_EQ(holds.falling[0], OctaveHolds::none) << "an empty mark stays empty";
}

TEST(CursorStepsTest, StepsGrowWithTheRepeatsAndStopAtTheEnds)
{
    EXPECT_EQ(stepCursorRight(3, 1, 10), 4);
    // Ten repeats widen the step from 1 to 3.
    EXPECT_EQ(stepCursorRight(3, 10, 10), 6);
    EXPECT_EQ(stepCursorRight(9, 10, 10), 10);
    EXPECT_EQ(stepCursorLeft(3, 4), 2);
    EXPECT_EQ(stepCursorLeft(1, 20), 0);
}
