/*
 * Checks WaveformStatistics with inputs whose results are known in closed form: a sine fed sample
 * by sample, a three-value block, and the states without data or without signal. One object is
 * reused within each test, so the later expectations also show that setBlock() and init() replace
 * what went before.
 */
#include "signal/detect/WaveformStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

TEST(WaveformStatistics, SineStatistics)
{
    const int n = 1000;
    std::vector<double> sine(n);
    for (int i = 0; i < n; ++i) {
        // Five whole periods of 200 samples each: sample 50 falls on the crest, so the peak is 2
        // almost to rounding.
        sine[i] = 2.0 * std::sin(2.0 * std::numbers::pi * 5 * i / n);
    }
    WaveformStatistics stats;
    stats.init(1000.0, 10.0, std::nullopt);
    for (double x : sine) {
        stats.add(x);
    }
    EXPECT_EQ(stats.count(), 1000u);
    EXPECT_NEAR(stats.rms(), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(stats.peak(), 2.0, 1e-12);
    EXPECT_NEAR(stats.peakToPeak(), 4.0, 1e-12);
    EXPECT_NEAR(stats.crestFactor(), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(stats.kurtosis(), 1.5, 1e-12);
    // The mean of |sin| over discrete samples only approximates the integral 2/pi, hence the wider
    // tolerance.
    EXPECT_NEAR(stats.meanAbsolute(), 4.0 / std::numbers::pi, 1e-3);

    const std::vector<double> block = { 1, -3, 2 };
    stats.setBlock(block.data(), 3);
    EXPECT_EQ(stats.count(), 3u);
    EXPECT_DOUBLE_EQ(stats.rms(), std::sqrt(14.0 / 3.0));
    EXPECT_EQ(stats.peak(), 3.0);
    EXPECT_EQ(stats.peakToPeak(), 5.0);
    // Fourth powers 1 + 81 + 16 = 98, squares 1 + 9 + 4 = 14, each divided by 3.
    EXPECT_DOUBLE_EQ(stats.kurtosis(), (98.0 / 3.0) / (14.0 / 3.0 * 14.0 / 3.0));
    EXPECT_EQ(stats.meanAbsolute(), 2.0);
    EXPECT_EQ(block, (std::vector<double> { 1, -3, 2 })) << "the caller's block is kept";
}

TEST(WaveformStatistics, TargetCountAndEmptyState)
{
    WaveformStatistics stats;
    const int periods = 3;
    stats.init(1000.0, 30.0, periods);
    EXPECT_EQ(stats.samplesPerPeriod(), 33);
    // Whole samples per period are multiplied: 1000 / 30 gives 33, and 3 * 33 = 99, not 100.
    EXPECT_EQ(stats.targetCount(), 99);
    stats.init(1000.0, 30.0, 0);
    EXPECT_EQ(stats.targetCount(), 4096);
    stats.init(1000.0, 30.0, std::nullopt);
    EXPECT_EQ(stats.targetCount(), 4096);

    EXPECT_EQ(stats.count(), 0u);
    for (double value : { stats.rms(), stats.peak(), stats.peakToPeak(), stats.crestFactor(), stats.kurtosis(),
             stats.meanAbsolute() }) {
        EXPECT_EQ(value, 0.0);
    }
    // One sample is counted but the RMS is still 0, so both ratios would divide by zero.
    stats.add(0.0);
    EXPECT_EQ(stats.crestFactor(), 0.0);
    EXPECT_EQ(stats.kurtosis(), 0.0);
}
