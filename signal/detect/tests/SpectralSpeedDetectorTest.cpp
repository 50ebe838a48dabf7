/*
 * Checks the search for a rotation speed in the spectrum of a signal window. The settings fix the
 * window length and the range of lines around the expected speed. addBlock collects samples,
 * evaluates when the window is full, and otherwise returns the last speed found, or 0 if there is
 * none.
 */
#include "signal/detect/SpectralSpeedDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// start continues the phase, so that consecutive blocks join into one unbroken sine.
std::vector<double> sineBlock(double frequency, int rate, int count, int start)
{
    std::vector<double> x(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        x[static_cast<size_t>(i)] = std::sin(2.0 * std::numbers::pi * frequency * (start + i) / rate);
    }
    return x;
}

SpeedCheckSettings expecting(double hertz, int percent, double resolution)
{
    SpeedCheckSettings settings;
    settings.expectedSpeedHz = hertz;
    settings.tolerancePercent = percent;
    settings.resolutionHz = resolution;
    return settings;
}

} // namespace

TEST(SpectralSpeedDetector, WindowAndSearchRangeFollowTheSettings)
{
    SpectralSpeedDetector detector(expecting(50.0, 5, 0.5), 8192, 2);
    EXPECT_EQ(detector.windowLength(), 16384);
    EXPECT_EQ(detector.firstLine(), 95);
    EXPECT_EQ(detector.lastLine(), 106);
    EXPECT_EQ(detector.channel(), 2);
}

TEST(SpectralSpeedDetector, ARangeBeyondTheSpectrumIsCutAtItsEnds)
{
    SpectralSpeedDetector high(expecting(4000.0, 10, 0.5), 8192, 0);
    EXPECT_EQ(high.lastLine(), 16384 / 2);
    SpectralSpeedDetector low(expecting(1.0, 200, 0.5), 8192, 0);
    EXPECT_EQ(low.firstLine(), 0);
}

TEST(SpectralSpeedDetector, FullWindowGivesTheInterpolatedSpeedAndTheLastOneStandsUntilTheNext)
{
    constexpr int rate = 8192;
    SpectralSpeedDetector detector(expecting(50.0, 5, 0.5), rate, 0);
    const auto first = sineBlock(49.3, rate, 8192, 0);
    EXPECT_EQ(detector.addBlock(first.data(), 8192), 0.0) << "half a window gives nothing yet";
    // A block longer than the room left: the rest of it is dropped.
    const auto second = sineBlock(49.3, rate, 10000, 8192);
    const double speed = detector.addBlock(second.data(), 10000);
    // 49.3 Hz lies at 98.6 lines. The nearest line, 99, is 49.5 Hz and would miss the tolerance of
    // 0.1, so only an interpolated result passes.
    EXPECT_NEAR(speed, 49.3, 0.1);
    const auto quiet = std::vector<double>(4096, 0.0);
    EXPECT_EQ(detector.addBlock(quiet.data(), 4096), speed);
    detector.reset();
    EXPECT_EQ(detector.addBlock(quiet.data(), 4096), 0.0);
}

TEST(SpectralSpeedDetector, NoClearPeakInTheRangeGivesZero)
{
    constexpr int rate = 8192;
    SpectralSpeedDetector detector(expecting(50.0, 5, 0.5), rate, 0);
    // The strongest line of the range is the slope of a peak outside it.
    const auto x = sineBlock(60.0, rate, 16384, 0);
    EXPECT_EQ(detector.addBlock(x.data(), 16384), 0.0);
}
