/*
 * Checks phasesInDegrees against std::atan2, which serves as the reference after conversion to
 * degrees. Both tests collect real and imaginary parts into two parallel vectors and pass them to
 * expectNearAtan2, which runs the kernel once over the whole set and then compares element by
 * element. One test picks hand-made special points, the other sweeps the circle. Subnormal inputs
 * are the exception: they are compared directly with an absolute tolerance.
 */
#include "core/util/PhaseKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "core/util/Polar.h"

namespace {

// The vectorised phases against std::atan2 in degrees: at most six units in the last place apart
// (four is the most seen in four million random cases), and zeros with atan2's sign.
void expectNearAtan2(const std::vector<double>& re, const std::vector<double>& im)
{
    const int n = static_cast<int>(re.size());
    std::vector<double> degrees(n);
    phasesInDegrees(re.data(), im.data(), 1, degrees.data(), n);
    for (int i = 0; i < n; ++i) {
        const double expected = std::atan2(im[i], re[i]) * degreesPerRadian;
        // The unit is the gap from the expected magnitude to the next larger double, so the
        // tolerance shrinks with the angle. For an expected zero the gap is the smallest
        // subnormal, which leaves practically nothing but zero itself.
        const double ulp = std::nextafter(std::abs(expected), std::numeric_limits<double>::infinity()) - std::abs(expected);
        ASSERT_LE(std::abs(degrees[i] - expected), 6 * ulp)
            << "re " << re[i] << " im " << im[i] << ": " << degrees[i] << " against " << expected;
        // The difference above can't tell -0.0 from 0.0, as the two compare equal, so the sign bit
        // is checked separately.
        ASSERT_EQ(std::signbit(degrees[i]), std::signbit(expected)) << "re " << re[i] << " im " << im[i];
    }
}

} // namespace

TEST(PhaseKernel, AxesDiagonalsZerosAndExtremes)
{
    const double tiny = std::numeric_limits<double>::denorm_min();
    struct Case {
        double re;
        double im;
    };
    // The sign of a zero imaginary part picks the side of the cut: (-3, 0.0) is +180 degrees and
    // (-3, -0.0) is -180.
    const Case cases[] = {
        { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 }, { 1, 1 }, { -1, 1 }, { -1, -1 }, { 1, -1 },
        { 0.0, 0.0 }, { 0.0, -0.0 }, { -0.0, 0.0 }, { -0.0, -0.0 }, { -3.0, 0.0 }, { -3.0, -0.0 }, { 0.0, 2.5 },
        { -0.0, -2.5 }, { 1e-300, 1 }, { 1, 1e-300 }, { -1e300, 1e-300 }, { tiny, 1 }, { 1, tiny }, { -1, -tiny },
        { 1e300, 1e300 }, { 123456.789, -0.001 },
    };
    std::vector<double> re, im;
    for (const Case& c : cases) {
        re.push_back(c.re);
        im.push_back(c.im);
    }
    expectNearAtan2(re, im);

    // Subnormal parts carry fewer digits: still within 1e-12 degrees.
    const std::vector<double> subnormalRe = { 1e-310, -2e-312 };
    // The two points lie at about 71.57 and 92.29 degrees.
    const std::vector<double> subnormalIm = { 3e-310, 5e-311 };
    std::vector<double> degrees(2);
    phasesInDegrees(subnormalRe.data(), subnormalIm.data(), 1, degrees.data(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(degrees[i], std::atan2(subnormalIm[i], subnormalRe[i]) * degreesPerRadian, 1e-12) << i;
    }
}

// Every octant densely, on and around the angles where the reduction changes its centre, at
// magnitudes from 1e-12 to 1e12.
TEST(PhaseKernel, SweepOfAnglesAndMagnitudes)
{
    std::vector<double> re, im;
    const int steps = 200000;
    // The fixed seed gives the same magnitudes on every run, so a failing case can be repeated.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> exponent(-12.0, 12.0);
    for (int k = 0; k < steps; ++k) {
        const double angle = -std::numbers::pi + 2.0 * std::numbers::pi * k / steps;
        const double magnitude = std::pow(10.0, exponent(random));
        re.push_back(magnitude * std::cos(angle));
        im.push_back(magnitude * std::sin(angle));
    }
    for (double switchAngle : { std::numbers::pi / 16, 3 * std::numbers::pi / 16 }) {
        for (int octant = 0; octant < 8; ++octant) {
            // Odd octants are mirrored, so their angle is taken back from the upper multiple of 45
            // degrees: with pi/16, octant 0 gives 11.25 degrees and octant 1 gives 90 - 11.25 =
            // 78.75.
            const double middle = octant % 2 == 0 ? octant * std::numbers::pi / 4 + switchAngle
                                                  : (octant + 1) * std::numbers::pi / 4 - switchAngle;
            // 101 angles, at most 5e-14 radians from the switch, so that both sides of it are hit.
            for (int k = -50; k <= 50; ++k) {
                const double angle = middle + k * 1e-15;
                re.push_back(std::cos(angle));
                im.push_back(std::sin(angle));
            }
        }
    }
    expectNearAtan2(re, im);
}
