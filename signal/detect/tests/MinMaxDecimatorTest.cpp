/*
 * Checks the reduction of a sample stream to one minimum and maximum per interval, together with
 * tacho and trigger marks. init derives the interval length from the two rates, and add returns
 * true on the sample that completes an interval, after which the getters describe that interval.
 */
#include "signal/detect/MinMaxDecimator.h"

#include <gtest/gtest.h>

TEST(MinMaxDecimator, ExtremesAndMarksOfEachInterval)
{
    MinMaxDecimator reducer;
    ASSERT_TRUE(reducer.init(8.0, 2.0, 10.0));
    EXPECT_EQ(reducer.intervalLength(), 4u);
    // Scaled by 10, the first four values give -30 and 20, the last four 40 and 70. The tacho mark
    // at 1 belongs to the first interval, the trigger mark at 6 to the second.
    const double values[] = { 1, -3, 2, 0, 5, 4, 6, 7 };
    const uint8_t tacho[] = { 0, 1, 0, 0, 0, 0, 0, 0 };
    const uint8_t trigger[] = { 0, 0, 0, 0, 0, 0, 1, 0 };
    int intervals = 0;
    for (int i = 0; i < 8; ++i) {
        if (reducer.add(values[i], tacho[i], trigger[i])) {
            ++intervals;
            if (intervals == 1) {
                EXPECT_EQ(reducer.minimum(), -30.0);
                EXPECT_EQ(reducer.maximum(), 20.0);
                EXPECT_EQ(reducer.tachoMark(), 1);
                EXPECT_EQ(reducer.triggerMark(), 0);
            } else {
                EXPECT_EQ(reducer.minimum(), 40.0);
                EXPECT_EQ(reducer.maximum(), 70.0);
                EXPECT_EQ(reducer.tachoMark(), 0) << "marks start again with each interval";
                EXPECT_EQ(reducer.triggerMark(), 1);
            }
        } else {
            // Only the fourth sample of an interval may complete it.
            EXPECT_NE(i % 4, 3);
        }
    }
    EXPECT_EQ(intervals, 2);
}

TEST(MinMaxDecimator, NegativeScaleKeepsMinimumBelowMaximum)
{
    MinMaxDecimator reducer;
    ASSERT_TRUE(reducer.init(65536.0, 16384.0, -2.0));
    bool finished = false;
    // The extremes -1 and 3 times -2 are 2 and -6, so they have to change places.
    for (double value : { 1.0, -1.0, 3.0, 0.5 }) {
        finished = reducer.add(value, 0, 0);
    }
    ASSERT_TRUE(finished);
    EXPECT_EQ(reducer.minimum(), -6.0);
    EXPECT_EQ(reducer.maximum(), 2.0);
}

TEST(MinMaxDecimator, RefusesRatesWithoutAWholeInterval)
{
    MinMaxDecimator reducer;
    EXPECT_FALSE(reducer.init(65536.0, 0.0, 1.0));
    // An output rate above the input rate would need an interval of half a sample; equal rates,
    // further down, give intervals of one sample.
    EXPECT_FALSE(reducer.init(65536.0, 131072.0, 1.0));
    EXPECT_FALSE(reducer.init(65536.0, -4.0, 1.0));
    EXPECT_FALSE(reducer.add(1.0, 0, 0)) << "a refused reducer reports no interval";
    EXPECT_TRUE(reducer.init(65536.0, 65536.0, 1.0));
    EXPECT_TRUE(reducer.add(1.0, 0, 0));
}
