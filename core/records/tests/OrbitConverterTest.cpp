/*
 * Checks the conversion of two probe signals into X and Y against values worked out by hand,
 * including the refusal of unusable input.
 */
#include "core/records/OrbitConverter.h"

#include <gtest/gtest.h>

#include <array>

TEST(OrbitConverter, ProbesAtZeroAndNinetyDegreesGiveNegatedSignals)
{
    OrbitConverter converter;
    ASSERT_TRUE(converter.setAngles(0.0, 90.0));
    double x = 0.0;
    double y = 0.0;
    converter.transformPoint(2.0, 3.0, x, y);
    EXPECT_NEAR(x, -3.0, 1e-12);
    EXPECT_NEAR(y, -2.0, 1e-12);
}

// Probes at equal or opposite angles measure along one line, so two coordinates cannot be solved
// from them.
TEST(OrbitConverter, ParallelOrOppositeProbesAreRefused)
{
    OrbitConverter converter;
    EXPECT_FALSE(converter.setAngles(45.0, 45.0));
    EXPECT_FALSE(converter.setAngles(0.0, 180.0));
    const std::array<double, 2> a {};
    EXPECT_FALSE(converter.setup(a.data(), nullptr, 2, 0.0, 90.0));
    EXPECT_FALSE(converter.setup(a.data(), a.data(), 2, 30.0, 30.0));
}

TEST(OrbitConverter, TransformMayWriteOverItsInputs)
{
    // Probes at 45 and 135 degrees: X = -(p + q) cos 45, Y = (q - p) cos 45.
    const double c = 0.7071067811865476;
    std::array<double, 3> a { c, 0.0, c };
    std::array<double, 3> b { -c, c, c };
    OrbitConverter converter;
    ASSERT_TRUE(converter.setup(a.data(), b.data(), 3, 45.0, 135.0));
    // Both inputs of a point must be read before either result is stored. The first point, c and
    // -c, gives X = 0 and Y = -2 * 0.5 = -1.
    converter.transform(a.data(), b.data(), 3);
    const std::array<double, 3> x { 0.0, -0.5, -1.0 };
    const std::array<double, 3> y { -1.0, 0.5, 0.0 };
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a[i], x[i], 1e-12) << i;
        EXPECT_NEAR(b[i], y[i], 1e-12) << i;
    }
}
