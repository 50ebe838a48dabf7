/*
 * Checks arithmetic that has to respect a marker for "no value": running extremes, rounding, angle
 * ranges and polar conversion. The marker comes as a large double, as the largest float widened to
 * double, or as positive infinity. Such an input is skipped by the extremes and passed on by the
 * angle and polar functions, so it does not turn into an ordinary number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/util/NoValue.h"
#include "core/util/NoValueMath.h"
#include "core/util/Polar.h"

namespace {
const double kInfinity = std::numeric_limits<double>::infinity();
// Widening keeps the float's value, which is far below the double marker and so has to be
// recognised separately.
const double kFloatMarker = static_cast<double>(kNoValueFloat);
} // namespace

TEST(NoValueMath, ExtremesSkipTheMarker)
{
    // Both start beyond the test values, so the first real value replaces them.
    double maximum = -1e300;
    double minimum = 1e300;
    for (double v : { 3.0, kNoValue, -7.0, kInfinity, kFloatMarker, 5.0 }) {
        maxIgnoringNoValue(maximum, v);
        minIgnoringNoValue(minimum, v);
    }
    EXPECT_EQ(maximum, 5.0);
    EXPECT_EQ(minimum, -7.0);
}

TEST(NoValueMath, RoundsHalfAwayFromZero)
{
    const std::pair<double, int> cases[]
        = { { 2.5, 3 }, { -2.5, -3 }, { 2.49, 2 }, { -2.49, -2 }, { 0.0, 0 }, { -0.5, -1 } };
    for (auto [value, rounded] : cases) {
        EXPECT_EQ(roundToInt(value), rounded) << value;
    }
}

TEST(NoValueMath, NormalizesAngles)
{
    // The first range includes 0 but not 360. The second includes 180 but not -180, so -180
    // becomes 180 while 181 becomes -179.
    const struct {
        double in, to360, to180;
    } cases[] = {
        { 0, 0, 0 },
        { -90, 270, -90 },
        { 360, 0, 0 },
        { 540, 180, 180 },
        { -180, 180, 180 },
        { 180, 180, 180 },
        { 181, 181, -179 },
        { -181, 179, 179 },
        { 725, 5, 5 },
        { 359.5, 359.5, -0.5 },
        { -720, 0, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(normalizeAngle360(c.in), c.to360) << c.in;
        EXPECT_DOUBLE_EQ(normalizeAngle180(c.in), c.to180) << c.in;
    }
    EXPECT_EQ(normalizeAngle360(kNoValue), kNoValue);
    // Infinity comes back as the double marker, whereas normalizeAngle180 hands the float marker
    // back in the form it came in.
    EXPECT_EQ(normalizeAngle360(kInfinity), kNoValue);
    EXPECT_EQ(normalizeAngle180(kNoValue), kNoValue);
    EXPECT_EQ(normalizeAngle180(kFloatMarker), kFloatMarker);
}

TEST(Polar, ConversionsBothWays)
{
    double re = 0;
    double im = 0;
    polarToRect(2.0, 30.0, re, im);
    EXPECT_NEAR(re, std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(im, 1.0, 1e-12);

    double amplitude = 0;
    double phase = 0;
    rectToPolar(re, im, amplitude, phase);
    EXPECT_NEAR(amplitude, 2.0, 1e-12);
    EXPECT_NEAR(phase, 30.0, 1e-12);
    // The quotient is 1, as for the point (1, 1), so the signs of both parts must be used to get
    // -135 rather than 45 degrees.
    rectToPolar(-1.0, -1.0, amplitude, phase);
    EXPECT_NEAR(phase, -135.0, 1e-12);

    EXPECT_DOUBLE_EQ(squaredMagnitude(3, 4), 25.0);
    EXPECT_DOUBLE_EQ(magnitude(3, 4), 5.0);
    EXPECT_DOUBLE_EQ(phaseDegrees(-1.0, 0.0), 180.0);
    EXPECT_DOUBLE_EQ(phaseDegrees(0.0, -1.0), -90.0);

    std::complex<double> c = polarToComplex(2.0, -90.0);
    EXPECT_NEAR(c.real(), 0.0, 1e-12);
    EXPECT_NEAR(c.imag(), -2.0, 1e-12);
}

TEST(Polar, TheMarkerPassesThrough)
{
    // A marker in either argument turns both outputs into the double marker, whichever form it
    // had.
    const std::pair<double, double> inputs[]
        = { { kNoValue, 1.0 }, { 1.0, kNoValue }, { kFloatMarker, 0.0 }, { 0.0, kInfinity } };
    for (auto [a, b] : inputs) {
        double x = 0;
        double y = 0;
        polarToRect(a, b, x, y);
        EXPECT_EQ(x, kNoValue);
        EXPECT_EQ(y, kNoValue);
        rectToPolar(a, b, x, y);
        EXPECT_EQ(x, kNoValue);
        EXPECT_EQ(y, kNoValue);
    }
}
