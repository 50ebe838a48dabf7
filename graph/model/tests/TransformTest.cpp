/*
 * Checks the mapping from values to pixels and back for the linear, phase and decibel transforms.
 * The integer versions round and limit their result, while the versions ending in F keep the
 * fraction. Values that cannot be mapped are covered too, as are mappings without any width.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "graph/model/Transform.h"

TEST(TransformTest, LinearPixelsAreHalfUpTruncatedAndLimited)
{
    TransformLin t;
    t.setMapping(0, 10, 0, 100);
    struct Case {
        double value;
        int pixel;
    };
    // Ten pixels per unit: 0.05 gives 0.5, plus a half is 1. For -0.17 it is -1.7 + 0.5 = -1.2,
    // which truncates to -1 where a floor would give -2. Huge values stop at 100000 either way, so
    // the conversion to int cannot overflow.
    for (const Case& c : { Case { 1e300, 100000 }, { -1e300, -100000 }, { DBL_MAX, 100000 }, { 0.05, 1 }, { -0.17, -1 },
             { 1.05, 11 }, { 10, 100 } }) {
        EXPECT_EQ(t.toPixel(c.value), c.pixel) << c.value;
    }
    // The integer inverse takes off the half that toPixel adds: (10 - 0.5) / 10 = 0.95.
    EXPECT_DOUBLE_EQ(t.fromPixel(10), 0.95);
    EXPECT_DOUBLE_EQ(t.fromPixelF(10), 1.0);
    EXPECT_TRUE(t.isInvalidValue(DBL_MAX));
    EXPECT_TRUE(t.isInvalidValue(-DBL_MAX));
    EXPECT_FALSE(t.isInvalidValue(1e300));
}

TEST(TransformTest, FlatMappingSendsEverythingToTheFirstPixelAndBackToItsValue)
{
    TransformLin t;
    // Both ends are 5, so a scale from the value span would divide by 0.
    t.setMapping(5, 5, 100, 200);
    EXPECT_EQ(t.toPixel(-7), 100);
    EXPECT_EQ(t.toPixel(1e9), 100);
    EXPECT_DOUBLE_EQ(t.fromPixel(150), 5.0);
    EXPECT_DOUBLE_EQ(t.fromPixelF(150.0), 5.0);
}

TEST(TransformTest, FactorOffsetMapsValuePlusShiftTimesFactor)
{
    TransformLin t;
    t.setFactorOffset(2.0, 3.0);
    // The shift comes first: (1 + 3) * 2 = 8.
    EXPECT_DOUBLE_EQ(t.toPixelF(1.0), 8.0);
    EXPECT_DOUBLE_EQ(t.fromPixelF(8.0), 1.0);
}

TEST(TransformTest, PhaseFoldsNegativeAnglesOnce)
{
    TransformLinPhase t;
    t.setMapping(0, 360, 0, 360);
    EXPECT_DOUBLE_EQ(t.toPixelF(-90), t.toPixelF(270));
    // One turn is added at most, so -400 becomes -40 and stays negative.
    EXPECT_DOUBLE_EQ(t.toPixelF(-400), -40);
    EXPECT_EQ(t.toPixel(-90), 270);
    EXPECT_FALSE(t.isMonotonic());
    EXPECT_DOUBLE_EQ(t.fromPixelF(-90), -90); // the inverse does not fold
}

TEST(TransformTest, DecibelMapping)
{
    TransformLog t;
    t.setMapping(1, 1000, 300, 0, 1, 0);
    // Three decades over 300 pixels make 100 per decade, counted down from 300, so 10 lands on
    // 200.
    EXPECT_EQ(t.toPixel(10), 200);
    EXPECT_EQ(t.toPixel(1000), 0);
    // Zero and negative values have no logarithm; the integer version puts them far beyond the
    // lower end at 300, while toPixelF answers DBL_MAX.
    EXPECT_EQ(t.toPixel(0), 30300);
    EXPECT_EQ(t.toPixel(-5), 30300);
    EXPECT_EQ(t.toPixelF(0), DBL_MAX);
    EXPECT_TRUE(t.isInvalidValue(0));
    EXPECT_TRUE(t.isInvalidIndex(0));
    EXPECT_FALSE(t.isInvalidIndex(1));
    EXPECT_NEAR(t.fromPixelF(200), 10.0, 1e-12);
    EXPECT_NEAR(t.fromPixelF(100), 100.0, 1e-9);
}

TEST(TransformTest, DecibelConverter)
{
    TransformLog t;
    t.setReference(2e-5, 0);
    EXPECT_NEAR(t.toPixelF(2e-5), 0.0, 1e-12);
    // Ten times the reference is 20 dB; the inverse turns 40 dB into 100 times the reference.
    EXPECT_NEAR(t.toPixelF(2e-4), 20.0, 1e-12);
    EXPECT_NEAR(t.fromPixelF(40), 2e-3, 1e-15);
}
