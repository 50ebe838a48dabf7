/*
 * Checks RoundToNiceNumber with a table of values and band widths, and with inputs that must come
 * back unchanged.
 */
#include "core/util/PreferredNumbers.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PreferredNumbers, RoundsToTheSeriesOfTheBandWidth)
{
    struct Case {
        double value;
        int bandsPerOctave;
        double expected;
    };
    // The same decade is rounded more finely with more bands: 1.03 becomes neither 1.0 nor 1.06 at
    // 24 bands per octave but stays 1.03.
    const Case cases[] = {
        { 1.19, 3, 1.25 },
        { 1.12, 3, 1.0 },
        { 1010.0, 1, 1000.0 },
        { 1.125, 3, 1.25 }, // exactly between 1 and 1.25: the upper one
        { 12699.2, 3, 12500.0 },
        { 20158.7, 3, 20000.0 },
        { 9.9, 3, 10.0 }, // above the last number of the decade
        { 21983.3, 12, 22400.0 },
        { 1.03, 24, 1.03 },
        { 0.0316, 6, 0.0315 },
    };
    for (const Case& c : cases) {
        // The tolerance is relative, as the expected values run from 0.0315 to 22400.
        EXPECT_NEAR(RoundToNiceNumber(c.value, c.bandsPerOctave), c.expected, c.expected * 1e-12)
            << c.value << " 1/" << c.bandsPerOctave;
    }
}

TEST(PreferredNumbers, ValuesWithoutADecadeStayAsTheyAre)
{
    EXPECT_EQ(RoundToNiceNumber(0.0, 3), 0.0);
    EXPECT_EQ(RoundToNiceNumber(-5.0, 3), -5.0);
    EXPECT_TRUE(std::isinf(RoundToNiceNumber(INFINITY, 3)));
}
