/*
 * Tables of inputs and expected results pin down the rounding and range helpers behind the axes.
 * Most loops print the input on failure, which tells the failing row. The later tests call the
 * helpers one after another on the same range, so there each expected value is also the input of
 * the next step.
 */
#include <gtest/gtest.h>

#include "core/util/PreferredNumbers.h"
#include "graph/model/AxisRanges.h"

TEST(AxisRangesTest, ScaleSteps)
{
    struct Case {
        double x, floor, ceil;
    };
    // A value on a step stays, as 250 does. Negative values keep the direction: -7.7 has its floor
    // at -8 and its ceiling at -6.
    for (const Case& c : { Case { 0, 0, 0 }, { 7.7, 6, 8 }, { 1.2, 1, 1.5 }, { 0.033, 0.03, 0.04 }, { 95, 80, 100 },
             { -7.7, -8, -6 }, { 250, 250, 250 } }) {
        EXPECT_DOUBLE_EQ(floorToScaleStep(c.x), c.floor) << c.x;
        EXPECT_DOUBLE_EQ(ceilToScaleStep(c.x), c.ceil) << c.x;
    }
}

TEST(AxisRangesTest, NiceRanges)
{
    struct Case {
        ValueRange in, out;
    };
    // An end already on a step still moves out by one, -8 to -10 and 2..3 to 1.5..4, while 0
    // stays. The empty range 0..0 gets a height of 1.
    for (const Case& c : { Case { { 0, 7 }, { 0, 8 } }, { { -7, 7 }, { -8, 8 } }, { { -8, 0 }, { -10, 0 } },
             { { 0, 0 }, { 0, 1 } }, { { 2, 3 }, { 1.5, 4 } } }) {
        ValueRange r = c.in;
        niceRange(r);
        EXPECT_EQ(r, c.out) << c.in.low << ".." << c.in.high;
    }
}

TEST(AxisRangesTest, StepRoundings)
{
    struct Case {
        double (*round)(double);
        double x, out;
    };
    // The decibel rows go to the next multiple of 20 strictly above, so 20 gives 40 and -20 gives
    // 0; the phase rows keep a value that is already a step.
    const Case cases[] = {
        { ceilToTickStep, 10.0 / 12, 1 },
        { ceilToTickStep, 0.13, 0.25 },
        { ceilToTickStep, 4.2, 5 },
        { ceilToTickStep, 6, 10 },
        { ceilToTickStep, -1, 0 },
        { ceilToMantissaStep, 1.5, 2 },
        { ceilToMantissaStep, 1.2, 1.5 },
        { ceilToMantissaStep, 0.73, 0.8 },
        { roundDecibelStep, -20, 0 },
        { roundDecibelStep, 0, 20 },
        { roundDecibelStep, 19.9, 20 },
        { roundDecibelStep, 20, 40 },
        { roundDecibelStep, -7, 0 },
        { roundDecibelStep, -41, -40 },
        { roundPhaseStep, 10, 10 },
        { roundPhaseStep, 30, 45 },
        { roundPhaseStep, 60, 90 },
        { roundPhaseStep, 91, 180 },
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.round(c.x), c.out) << c.x;
    }
}

TEST(AxisRangesTest, RangeMoves)
{
    const ValueRange limits { 0, 100 };
    ValueRange r { 90, 110 };
    // The range is shifted, not cut: its width of 20 survives as 80..100.
    clampRange(r, limits);
    EXPECT_EQ(r, (ValueRange { 80, 100 }));
    r = { 10, 20 };
    recentreRange(r, 15, limits);
    EXPECT_EQ(r, (ValueRange { 10, 20 }));
    recentreRange(r, 50, limits);
    EXPECT_EQ(r, (ValueRange { 45, 55 }));
    doubleRangeAround(r, 50, limits);
    EXPECT_EQ(r, (ValueRange { 40, 60 }));
    halveRangeAround(r, 50, limits);
    EXPECT_EQ(r, (ValueRange { 45, 55 }));
    // A range without width stays as it is.
    r = { 0, 0 };
    halveRangeAround(r, 0, limits);
    EXPECT_EQ(r, (ValueRange { 0, 0 }));
}

TEST(AxisRangesTest, PositiveRangesStridesAndTexts)
{
    ValueRange r { 5, 1 };
    sanitizePositiveRange(r);
    EXPECT_EQ(r, (ValueRange { 0, 1 }));
    // Too narrow a range grows by 0.525 at both ends, which is 5 % of 10.5.
    r = { 10, 10.5 };
    sanitizePositiveRange(r);
    EXPECT_DOUBLE_EQ(r.low, 9.475);
    EXPECT_DOUBLE_EQ(r.high, 11.025);

    // Each result is larger than the first argument: with 3 as the second, 3 gives 6 and 6 gives
    // 12.
    EXPECT_EQ(bandLabelStride(0, 3), 1);
    EXPECT_EQ(bandLabelStride(1, 1), 2);
    EXPECT_EQ(bandLabelStride(2, 3), 3);
    EXPECT_EQ(bandLabelStride(3, 3), 6);
    EXPECT_EQ(bandLabelStride(6, 3), 12);

    EXPECT_EQ(decimalsFor(0.25, 7), 2);
    EXPECT_EQ(decimalsFor(10, 7), 0);
    EXPECT_EQ(decimalsFor(1.0 / 3, 2), 2);
    EXPECT_EQ(writeTrimmedValue(2.5), L"2.5");
    EXPECT_EQ(writeTrimmedValue(3.0), L"3");
}

TEST(AxisRangesTest, NiceNumbersOfBandLabels)
{
    EXPECT_DOUBLE_EQ(RoundToNiceNumber(1.19, 3), 1.25);
    // 1.12 lies just under 1.125, the middle between 1.0 and 1.25, so it goes down.
    EXPECT_DOUBLE_EQ(RoundToNiceNumber(1.12, 3), 1.0);
    EXPECT_DOUBLE_EQ(RoundToNiceNumber(1010, 1), 1000);
    // Finer than 24 bands an octave takes the 24-band series.
    EXPECT_DOUBLE_EQ(RoundToNiceNumber(1.04, 48), RoundToNiceNumber(1.04, 24));
    EXPECT_DOUBLE_EQ(RoundToNiceNumber(1.04, 48), 1.03);
}
