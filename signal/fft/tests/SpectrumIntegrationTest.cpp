/*
 * Checks spectrum integration and its phase shift against tables of hand-worked results, where a
 * positive order integrates and a negative one differentiates. Both kernels work in place, so the
 * tests fill a fresh array for each case.
 */
#include "signal/fft/SpectrumIntegration.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

} // namespace

TEST(IntegrateSpectrum, DividesOrMultipliesByPowersOfOmega)
{
    struct Case {
        int order;
        double f0;
        std::vector<double> expected;
    };
    // Lines at f0 + i * 2 with value 1.
    const std::vector<Case> cases = {
        { 1, 1.0, { 1 / (twoPi * 1), 1 / (twoPi * 3), 1 / (twoPi * 5) } },
        { 2, 1.0, { 1 / (twoPi * twoPi), 1 / (9 * twoPi * twoPi), 1 / (25 * twoPi * twoPi) } },
        { -1, 1.0, { twoPi, 3 * twoPi, 5 * twoPi } },
        { -2, 1.0, { twoPi * twoPi, 9 * twoPi * twoPi, 25 * twoPi * twoPi } },
        { 1, 0.0, { 0, 1 / (twoPi * 2), 1 / (twoPi * 4) } },
        { -1, -3.0, { 0, twoPi * 2, twoPi * 4 } },
        { 0, 0.0, { 1, 1, 1 } },
        { 3, 0.0, { 1, 1, 1 } },
    };
    // Three lines of value 1 show the factor itself: from 1 Hz in steps of 2 Hz, order 1 gives 1 /
    // (2 pi f) at 1, 3 and 5 Hz. A start of -3 Hz is expected to act as 0 Hz, and order 3 to
    // change nothing.
    for (const Case& c : cases) {
        std::vector<double> values(3, 1.0);
        integrateSpectrum(values.data(), 3, c.f0, 2.0, c.order);
        for (int i = 0; i < 3; ++i) {
            // The absolute part of the tolerance keeps it above zero where the expected value is
            // 0.
            EXPECT_NEAR(values[i], c.expected[i], 1e-12 * c.expected[i] + 1e-15)
                << "order " << c.order << " f0 " << c.f0 << " line " << i;
        }
    }
}

TEST(ShiftPhaseForIntegration, KeepsPhasesWithinHalfTurn)
{
    struct Case {
        int order;
        double in;
        double out;
    };
    // Order 1 takes 90 degrees off and the result is wrapped to above -180 and up to 180: -100
    // becomes -190, hence 170, and -90 becomes 180 rather than -180.
    const std::vector<Case> cases = {
        { 1, -100, 170 },
        { 1, -90, 180 },
        { 1, 0, -90 },
        { 1, 180, 90 },
        { -1, 100, -170 },
        { -1, 90, 180 },
        { -1, 0, 90 },
        { -1, -180, -90 },
        { 2, 0, 180 },
        { 2, 10, -170 },
        { -2, -180, 0 },
        { -2, 180, 0 },
        { 0, 33, 33 },
        { 5, 33, 33 },
    };
    for (const Case& c : cases) {
        std::vector<double> phases = { c.in, c.in };
        shiftPhaseForIntegration(phases.data(), 2, 1.0, c.order);
        EXPECT_DOUBLE_EQ(phases[1], c.out) << "order " << c.order << " phase " << c.in;
    }

    // Starting at 0 Hz, the first phase is cleared while the second is still shifted.
    std::vector<double> phases = { 45, -100 };
    shiftPhaseForIntegration(phases.data(), 2, 0.0, 1);
    EXPECT_EQ(phases, (std::vector<double> { 0, 170 })) << "a line at 0 Hz has no phase";
}
