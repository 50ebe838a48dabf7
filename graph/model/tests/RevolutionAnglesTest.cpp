/*
 * Checks the angle that revolutionAngles gives to the samples of a record. Angles start at pi / 2
 * and fall from sample to sample. The step comes from the distance between tacho pulses, or, with
 * fewer than two pulses, from the speed, or, without a speed, from the record length taken as one
 * turn.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "graph/model/RevolutionAngles.h"

namespace {

constexpr double pi = std::numbers::pi;

// Takes the sample count from the flags, so the two cannot disagree. The test with null flags has
// to call revolutionAngles directly.
std::vector<double> anglesOf(std::vector<uint8_t> tacho, double speed, double period)
{
    std::vector<double> angles;
    revolutionAngles(angles, tacho.data(), static_cast<int>(tacho.size()), speed, period);
    return angles;
}

} // namespace

TEST(RevolutionAnglesTest, StepsFromSpeedOrRecordWithoutTwoPulses)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> tacho;
        double speed;
        double step;
    };
    // With 8 samples and no speed the step is 2 * pi / 8, or 45 degrees. At 10 Hz and 1 ms a
    // sample covers 0.01 of a turn, 3.6 degrees.
    const std::vector<Case> cases = {
        { "no pulse, no speed: the record is one turn", std::vector<uint8_t>(8, 0), 0.0, 2 * pi / 8 },
        { "no pulse, 10 Hz at 1 ms", std::vector<uint8_t>(8, 0), 10.0, 2 * pi * 10 * 0.001 },
        { "one pulse keeps the default", { 0, 0, 0, 1, 0, 0, 0, 0 }, 0.0, 2 * pi / 8 },
    };
    for (const Case& c : cases) {
        const std::vector<double> angles = anglesOf(c.tacho, c.speed, 0.001);
        ASSERT_EQ(angles.size(), c.tacho.size()) << c.name;
        for (size_t i = 0; i < angles.size(); ++i)
            EXPECT_NEAR(angles[i], pi / 2 - static_cast<double>(i) * c.step, 1e-12) << c.name << " at " << i;
    }
}

TEST(RevolutionAnglesTest, PulsesSetTheTurnOfEachRevolution)
{
    // Pulses at 2, 6 and 9: the first turn (4 samples) also serves the samples before it, the
    // second (3 samples) the ones after the last pulse.
    std::vector<uint8_t> tacho(12, 0);
    tacho[2] = tacho[6] = tacho[9] = 1;
    // A speed of 50 Hz at 1 ms would mean 20 samples per turn, so the expected 4 and 3 show that
    // pulses take precedence over the speed.
    const std::vector<double> angles = anglesOf(tacho, 50.0, 0.001);
    std::vector<double> expected;
    double a = pi / 2;
    for (int i = 0; i < 12; ++i) {
        expected.push_back(a);
        // The step changes when leaving sample 6, so angle 6 itself is still reached with quarter
        // turns.
        a -= i < 6 ? 2 * pi / 4 : 2 * pi / 3;
    }
    for (size_t i = 0; i < angles.size(); ++i)
        EXPECT_NEAR(angles[i], expected[i], 1e-12) << i;
    EXPECT_NEAR(angles[6] - angles[2], -2 * pi, 1e-12);
    EXPECT_NEAR(angles[9] - angles[6], -2 * pi, 1e-12);
}

TEST(RevolutionAnglesTest, EmptyRecordAndMissingFlags)
{
    std::vector<double> angles { 1.0 };
    // The vector starts with an old entry to show that an empty record clears it.
    revolutionAngles(angles, nullptr, 0, 0.0, 0.001);
    EXPECT_TRUE(angles.empty());
    // Null flags count as a record without pulses: 4 samples make one turn, so sample 3 lies three
    // quarter turns below pi / 2.
    revolutionAngles(angles, nullptr, 4, 0.0, 0.001);
    ASSERT_EQ(angles.size(), 4u);
    EXPECT_NEAR(angles[3], pi / 2 - 3 * pi / 2, 1e-12);
}
