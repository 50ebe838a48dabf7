/*
 * Builds an orbit from the order amplitudes and phases of two probes and compares its points with
 * the circle or turning point expected from theory. The curve covers two revolutions with 512
 * steps each and includes the end point, hence 1025 points. Without a positive speed the result is
 * empty.
 */
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "graph/model/FilteredOrbit.h"

namespace {

// Element 0 holds the half order and element 1 the first order. The probe view points into these
// arrays, so the object must outlive its use.
struct Orders {
    std::array<double, 11> amplitudes {};
    std::array<double, 11> phases {};
    ProbeOrders probe() const { return { amplitudes.data(), phases.data() }; }
};

} // namespace

TEST(FilteredOrbitTest, FirstOrderAloneIsOneEllipseOverTwoTurns)
{
    Orders a;
    Orders b;
    a.amplitudes[1] = 1.0;
    b.amplitudes[1] = 1.0;
    // Equal amplitudes 90 degrees apart, on probes 90 degrees apart, turn the ellipse into a
    // circle, whose radius is the amplitude times the square root of two.
    b.phases[1] = -90.0;
    a.amplitudes[3] = DBL_MAX; // a missing order counts as zero
    ProbePair probes;
    probes.setAngles(0.0f, 90.0f);
    std::vector<double> x;
    std::vector<double> y;
    buildFilteredOrbit(a.probe(), b.probe(), 1, 10, 25.0, probes, x, y);
    ASSERT_EQ(x.size(), 1025u);
    // Back where it started after 512 points and after 1024.
    EXPECT_NEAR(x[512], x[0], 1e-9);
    EXPECT_NEAR(y[512], y[0], 1e-9);
    EXPECT_NEAR(x[1024], x[0], 1e-9);
    for (size_t k = 0; k < x.size(); k += 37)
        EXPECT_NEAR(std::hypot(x[k], y[k]), std::numbers::sqrt2, 1e-9) << "a circle of the peak amplitude";
}

TEST(FilteredOrbitTest, HalfOrderTurnsOnceInTwoRevolutions)
{
    Orders a;
    Orders b;
    a.amplitudes[0] = 1.0;
    ProbePair probes;
    probes.setAngles(0.0f, 90.0f);
    std::vector<double> x;
    std::vector<double> y;
    buildFilteredOrbit(a.probe(), b.probe(), 0, 10, 25.0, probes, x, y);
    ASSERT_EQ(x.size(), 1025u);
    double along = 0.0;
    double across = 0.0;
    probes.toXY(-std::numbers::sqrt2, 0.0, along, across);
    EXPECT_NEAR(x[512], along, 1e-9) << "half a turn of the half order after one revolution";
    EXPECT_NEAR(y[512], across, 1e-9);
}

TEST(FilteredOrbitTest, NoSpeedNoOrbit)
{
    Orders a;
    a.amplitudes[1] = 1.0;
    ProbePair probes;
    // The vectors start with an old point, so an empty result shows that they were cleared.
    std::vector<double> x { 1.0 };
    std::vector<double> y { 1.0 };
    buildFilteredOrbit(a.probe(), a.probe(), 1, 10, 0.0, probes, x, y);
    EXPECT_TRUE(x.empty());
    buildFilteredOrbit(a.probe(), a.probe(), 1, 10, -3.0, probes, x, y);
    EXPECT_TRUE(y.empty());
}
