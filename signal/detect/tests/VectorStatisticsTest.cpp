/*
 * Checks the numeric helpers of signal analysis against values worked out by hand: sums and ranges
 * over arrays, medians and deviations of lists, frequency scaling, base-2 logarithms and an event
 * divider. Empty lists, reversed or oversized ranges and zero divisors are included, since the
 * helpers answer these with 0 or by clamping.
 */
#include "signal/detect/VectorStatistics.h"
#include "signal/detect/EventDivider.h"
#include "signal/detect/PowerOfTwo.h"
#include "signal/detect/SpectrumScaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

TEST(VectorStatistics, SumsAndRanges)
{
    const std::vector<double> x = { 3, -4, 1, 2 };
    EXPECT_EQ(energy(x.data(), 4), 30.0);
    EXPECT_DOUBLE_EQ(rms(x.data(), 4), std::sqrt(7.5));
    EXPECT_EQ(rms(x.data(), 0), 0.0);
    EXPECT_EQ(rootOfMean(18.0, 2), 3.0);
    EXPECT_EQ(rootSumSquares(x.data(), 2), 5.0);

    // The offset is added before squaring: -4 + 1 = -3 and 1 + 1 = 2.
    EXPECT_DOUBLE_EQ(rmsInRange(x.data(), 1, 2, 4, 1.0), std::sqrt((9.0 + 4.0) / 2.0));
    EXPECT_DOUBLE_EQ(rmsInRange(x.data(), -5, 10, 4, 0.0), std::sqrt(7.5));
    EXPECT_EQ(rmsInRange(x.data(), 3, 1, 4, 0.0), 0.0);

    EXPECT_EQ(peakInRange(x.data(), -5, 99, 4, 0.0), 4.0) << "clamped to the whole array";
    EXPECT_EQ(peakInRange(x.data(), 2, 3, 4, 0.0), 2.0);
    // The offset can move the peak to the other end: |3 + 2.5| = 5.5 now beats |-4 + 2.5| = 1.5.
    EXPECT_EQ(peakInRange(x.data(), 0, 3, 4, 2.5), 5.5);
    EXPECT_EQ(peakInRange(x.data(), 0, 3, 0, 0.0), 0.0);
}

TEST(VectorStatistics, ValueLists)
{
    EXPECT_EQ(median({ 3, 1, 2 }), 2.0);
    EXPECT_EQ(median({ 4, 1, 3, 2 }), 2.5);
    EXPECT_EQ(median({}), 0.0);
    EXPECT_EQ(vectorRms({ 3, 4, 3, 4 }), std::sqrt(12.5));
    EXPECT_EQ(vectorRms({}), 0.0);
    // 5 is 4 away from 1, and -2 only 3.
    EXPECT_EQ(maxDeviation({ 1, 5, -2 }, 1.0), 4.0);
    EXPECT_EQ(maxDeviation({}, 1.0), 0.0);
    EXPECT_EQ(percentOf(4.0, -1.0), 25.0);
    EXPECT_EQ(percentOf(0.0, 1.0), 0.0);
}

TEST(SpectrumScaling, OmegaPowersAndLines)
{
    // At this frequency omega is 1, so a single integration leaves the value as it is.
    EXPECT_DOUBLE_EQ(omegaPower(1, 1.0 / (2.0 * std::numbers::pi)), 1.0);
    EXPECT_DOUBLE_EQ(omegaPower(-2, 1.0), 4.0 * std::numbers::pi * std::numbers::pi);
    EXPECT_DOUBLE_EQ(omegaPower(2, 1.0), 1.0 / (4.0 * std::numbers::pi * std::numbers::pi));
    EXPECT_EQ(omegaPower(0, 7.0), 1.0);

    EXPECT_EQ(minLines(2.5, 10, 100.0), 41);
    EXPECT_EQ(minLines(2.5, 50, 100.0), 50);
    EXPECT_EQ(minLines(2.0, 0, 5.0), 4);
}

TEST(PowerOfTwo, Table)
{
    struct Case {
        uint32_t n;
        int ceil;
        int floor;
    };
    // The two logarithms differ only between powers of two: 1025 gives 11 and 10. Zero, which has
    // no logarithm, gives 0 for both.
    for (const Case& c : std::vector<Case> { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 1, 1 }, { 3, 2, 1 }, { 1024, 10, 10 },
             { 1025, 11, 10 }, { 0xFFFFFFFFu, 32, 31 } }) {
        EXPECT_EQ(ceilLog2(c.n), c.ceil) << c.n;
        EXPECT_EQ(floorLog2(c.n), c.floor) << c.n;
    }
    EXPECT_EQ(pow2(0), 1);
    EXPECT_EQ(pow2(16), 65536);
    // Needs a 64-bit result; a negative exponent gives 0.
    EXPECT_EQ(pow2(40), int64_t { 1 } << 40);
    EXPECT_EQ(pow2(-1), 0);
}

TEST(EventDivider, PassesEveryNthEvent)
{
    EventDivider divider;
    divider.init(3);
    std::vector<bool> fired;
    // Only true entries count: the third event is at 3 and the sixth at 7.
    for (bool event : { true, false, true, true, false, true, true, true }) {
        fired.push_back(divider.tick(event));
    }
    EXPECT_EQ(fired, (std::vector<bool> { false, false, false, true, false, false, false, true }));
}
