/*
 * Checks how ProbePair turns the readings of two probes into a shaft position. The helper computes
 * what a probe would read for a known position, and the tests expect toXY to give that position
 * back, or a usable fallback when the angles can't determine one.
 */
#include "core/util/ProbePair.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// What a probe at the given angle reads for a shaft at (x, y), in the pair's convention.
double reading(double angle, double x, double y)
{
    // Degrees to radians. At 0 degrees the reading is -y, at 90 degrees it is -x.
    double r = angle * 0.017453292519943295;
    return -(x * std::sin(r) + y * std::cos(r));
}

} // namespace

TEST(ProbePair, StartsAtZeroAndNinety)
{
    ProbePair pair;
    EXPECT_EQ(pair.angle1(), 0.0);
    EXPECT_EQ(pair.angle2(), 90.0);
    double x = 0;
    double y = 0;
    pair.toXY(2.0, 3.0, x, y);
    EXPECT_NEAR(x, -3.0, 1e-12);
    EXPECT_NEAR(y, -2.0, 1e-12);
}

TEST(ProbePair, RecoversThePositionForAnyCrossedProbes)
{
    const std::pair<float, float> angles[] = { { 45, 135 }, { -45, 45 }, { 0, 90 }, { 30, 100 }, { 90, 0 } };
    for (auto [a1, a2] : angles) {
        ProbePair pair;
        pair.setAngles(a1, a2);
        double x = 0;
        double y = 0;
        // At 45 and 135 degrees the readings are about -0.707 and -1.414.
        pair.toXY(reading(a1, 1.5, -0.5), reading(a2, 1.5, -0.5), x, y);
        EXPECT_NEAR(x, 1.5, 1e-9) << a1 << "/" << a2;
        EXPECT_NEAR(y, -0.5, 1e-9) << a1 << "/" << a2;
    }
}

TEST(ProbePair, ParallelOrOppositeProbesFallBack)
{
    // In each pair the angles differ by 0 or 180 degrees, so both probes measure along one line
    // and the position across it is unknown.
    const std::pair<float, float> angles[] = { { 45, 45 }, { 0, 180 }, { 30, 210 }, { -90, 90 } };
    for (auto [a1, a2] : angles) {
        ProbePair pair;
        pair.setAngles(a1, a2);
        EXPECT_EQ(pair.angle1(), -90.0) << a1 << "/" << a2;
        EXPECT_EQ(pair.angle2(), 180.0) << a1 << "/" << a2;
        double x = 0;
        double y = 0;
        pair.toXY(1.0, 1.0, x, y);
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    }
}
