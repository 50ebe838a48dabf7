/*
 * Checks the range and the start decision with plain numbers, including speeds that are zero,
 * negative or missing.
 */
#include "module/faultexpert/model/MoravDecisions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/util/NoValue.h"

namespace {

TEST(MoravDecisions, SpectrumRangeFollowsTheSpeedDownToAFloor)
{
    struct Case {
        double speed;
        std::optional<double> range;
    };
    // 25 Hz gives 125, which is below 400 and 200 but not 100, so 200 remains. For 0.01 Hz, only
    // the floor stops the halving.
    const Case cases[] = {
        { 100.0, 800.0 },
        { 25.0, 200.0 },
        { 10.0, 100.0 },
        { 5.0, 50.0 },
        { 0.01, 25.0 },
        { 1e-300, 25.0 },
        { 0.0, std::nullopt },
        { -3.0, std::nullopt },
        { kNoValue, std::nullopt },
        { std::nan(""), std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(moravDecisions::spectrumRange(c.speed), c.range) << c.speed;
    }
}

TEST(MoravDecisions, ExpertFollowsOnlyAKnownSpeed)
{
    // A tacho is enough even while the speed is still 0.
    EXPECT_TRUE(moravDecisions::expertMayStart(true, 0.0));
    EXPECT_TRUE(moravDecisions::expertMayStart(false, 24.5));
    EXPECT_FALSE(moravDecisions::expertMayStart(false, 0.0));
    EXPECT_FALSE(moravDecisions::expertMayStart(false, kNoValue));
}

} // namespace
