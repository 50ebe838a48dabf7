/*
 * Checks the weighting curves and the band sums built on them against standard tables and
 * hand-computed values. The first test compares weightingDecibels with the tables from 10 Hz to
 * about 20 kHz, then pins 1000 Hz, selectors outside 1 to 4 and the peak of curve 4. The second
 * uses the same function as its reference for bandWeights, so a wrong curve is for the first test
 * to catch.
 */
#include "signal/octave/OctaveBands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Weightings at the exact base-ten frequencies 1000 * 10^(n/10) against the tables of the sound
// level meter standards (A, C; B of the older standard), to their 0.1 dB rounding.
TEST(OctaveBands, WeightingsMatchTheStandardTables)
{
    const double a[] = { -70.4, -63.4, -56.7, -50.5, -44.7, -39.4, -34.6, -30.2, -26.2, -22.5, -19.1, -16.1, -13.4,
        -10.9, -8.6, -6.6, -4.8, -3.2, -1.9, -0.8, 0.0, 0.6, 1.0, 1.2, 1.3, 1.2, 1.0, 0.5, -0.1, -1.1, -2.5, -4.3, -6.6,
        -9.3 };
    const double b[]
        = { -38.2, -33.2, -28.5, -24.2, -20.4, -17.1, -14.2, -11.6, -9.3, -7.4, -5.6, -4.2, -3.0, -2.0, -1.3, -0.8,
              -0.5, -0.3, -0.1, 0.0, 0.0, 0.0, 0.0, -0.1, -0.2, -0.4, -0.7, -1.2, -1.9, -2.9, -4.3, -6.1, -8.4, -11.1 };
    const double c[] = { -14.3, -11.2, -8.5, -6.2, -4.4, -3.0, -2.0, -1.3, -0.8, -0.5, -0.3, -0.2, -0.1, 0.0, 0.0, 0.0,
        0.0, 0.0, 0.0, 0.0, 0.0, 0.0, -0.1, -0.2, -0.3, -0.5, -0.8, -1.3, -2.0, -3.0, -4.4, -6.2, -8.5, -11.2 };
    // Entry n + 20 belongs to step n: index 0 is 10 Hz, index 20 is 1000 Hz and index 33 is about
    // 19953 Hz. The three arrays must keep 34 entries each.
    for (int n = -20; n <= 13; ++n) {
        const double f = 1000.0 * std::pow(10.0, n / 10.0);
        EXPECT_NEAR(weightingDecibels(1, f), a[n + 20], 0.06) << "A " << f;
        EXPECT_NEAR(weightingDecibels(2, f), b[n + 20], 0.06) << "B " << f;
        EXPECT_NEAR(weightingDecibels(3, f), c[n + 20], 0.06) << "C " << f;
    }
    for (int weighting = 1; weighting <= 4; ++weighting) {
        EXPECT_NEAR(weightingDecibels(weighting, 1000.0), 0.0, 0.002) << weighting;
    }
    EXPECT_NEAR(weightingDecibels(1, 100.0), -19.14, 0.005);
    EXPECT_EQ(weightingDecibels(0, 100.0), 0.0);
    EXPECT_EQ(weightingDecibels(5, 100.0), 0.0);
    // D rises to its peak of about +11.5 dB near 3 kHz and is below 0 dB under 1 kHz.
    double peak = -100.0;
    double peakFrequency = 0.0;
    // Steps of 1 % lie about 30 Hz apart near 3 kHz, fine enough for the 500 Hz tolerance below.
    for (double f = 1000.0; f < 10000.0; f *= 1.01) {
        if (weightingDecibels(4, f) > peak) {
            peak = weightingDecibels(4, f);
            peakFrequency = f;
        }
    }
    EXPECT_NEAR(peak, 11.5, 0.3);
    EXPECT_NEAR(peakFrequency, 3000.0, 500.0);
    EXPECT_LT(weightingDecibels(4, 500.0), 0.0);
}

TEST(OctaveBands, BandWeightsAndOverallLevels)
{
    std::vector<double> weights(12);
    bandWeights(1, 4096, 1, weights.data(), 12);
    EXPECT_NEAR(weights[11], 1.0, 0.001); // 1000 Hz
    // Weights are linear factors, so 20 log10 brings them back to decibels.
    EXPECT_NEAR(20.0 * std::log10(weights[10]), weightingDecibels(1, 500.0), 1e-9);
    std::vector<double> flat(12);
    bandWeights(0, 4096, 1, flat.data(), 12);
    EXPECT_EQ(flat, std::vector<double>(12, 1.0));

    const double values[] = { 3.0, 4.0 };
    const double factors[] = { 2.0, 0.5 };
    double total = 0.0;
    double weighted = -1.0;
    overallLevels(values, factors, 2, total, weighted);
    EXPECT_DOUBLE_EQ(total, 5.0);
    EXPECT_DOUBLE_EQ(weighted, std::sqrt(36.0 + 4.0));
    // Without factors the weighted level must be overwritten with 0, not keep the sqrt(40) of the
    // previous call.
    overallLevels(values, nullptr, 2, total, weighted);
    EXPECT_EQ(weighted, 0.0);
}
