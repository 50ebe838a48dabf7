/*
 * Checks two small helpers that work on one sample per call. LevelCrossingDetector fires once when
 * the signal reaches its level and then waits until the signal has gone back past an arming level.
 * ByteDelayLine returns each byte a fixed number of pushes later, with zeros until the first one
 * emerges.
 */
#include "frame/ByteDelayLine.h"
#include "signal/detect/LevelCrossingDetector.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> crossingsOf(LevelCrossingDetector& detector, const std::vector<double>& signal)
{
    std::vector<int> at;
    for (size_t i = 0; i < signal.size(); ++i) {
        if (detector.update(signal[i])) {
            at.push_back(static_cast<int>(i));
        }
    }
    return at;
}

} // namespace

TEST(LevelCrossingDetector, RisingWithHysteresis)
{
    LevelCrossingDetector detector;
    EXPECT_TRUE(detector.setLevel(1.0));
    // Fires at 2; dips to 0.5 do not re-arm, going below 0 at 6 does; fires again at 8.
    EXPECT_EQ(
        crossingsOf(detector, { 0.0, 0.5, 1.0, 2.0, 0.5, 1.5, -0.1, 0.5, 1.2, 3.0 }), (std::vector<int> { 2, 8 }));
}

TEST(LevelCrossingDetector, FallingLevelAndArmingLevel)
{
    LevelCrossingDetector detector;
    EXPECT_FALSE(detector.init(-1.0, -0.5));
    // Reaching -1.0 at 1 fires. The -0.7 at 3 does not get back to -0.5, so -1.5 stays silent;
    // -0.4 re-arms and 6 fires.
    EXPECT_EQ(crossingsOf(detector, { 0.0, -1.0, -2.0, -0.7, -1.5, -0.4, -1.0 }), (std::vector<int> { 1, 6 }));

    // rearm allows the next crossing at once; the last value becomes the level.
    detector.init(1.0, 0.0);
    EXPECT_EQ(crossingsOf(detector, { 0.0, 2.0 }), (std::vector<int> { 1 }));
    detector.rearm();
    EXPECT_FALSE(detector.update(0.9));
    // Fires although the signal never went back to the arming level 0.0 after the 2.0.
    EXPECT_TRUE(detector.update(1.0));
}

TEST(ByteDelayLine, DelaysByNPushes)
{
    ByteDelayLine line;
    line.init(3);
    std::vector<int> out;
    for (uint8_t b : { 7, 8, 9, 10, 11 }) {
        out.push_back(line.push(b));
    }
    EXPECT_EQ(out, (std::vector<int> { 0, 0, 0, 7, 8 }));

    line.clear();
    // The bytes still in the line, 9 to 11, are gone after clear.
    EXPECT_EQ(line.push(1), 0);

    line.init(0);
    EXPECT_EQ(line.push(5), 5) << "no delay";
    line.init(-4);
    EXPECT_EQ(line.delay(), 0);
}
