/*
 * Pins how octaveBandFrequencies fills an array from its last element down: the top octave scales
 * with the sampling rate, and the entries one octave lower are half those above.
 */
#include "core/measure/OctaveBandCentres.h"

#include <gtest/gtest.h>

#include <vector>

TEST(OctaveBandCentres, CentresFollowTheTopOctaveDown)
{
    std::vector<double> f(33);
    octaveBandFrequencies(65536, 3, f.data(), 33);
    EXPECT_NEAR(f[32], 20158.7, 1e-9);
    EXPECT_NEAR(f[31], 16000.0, 1e-9);
    EXPECT_NEAR(f[30], 12699.2, 1e-9);
    EXPECT_NEAR(f[29], 20158.7 / 2, 1e-9);
    // Index 0 lies 30 steps, or ten octaves of three bands, below f[30], hence the division by
    // 1024.
    EXPECT_NEAR(f[0], 12699.2 / 1024, 1e-9);
    EXPECT_NEAR(f[0], 12.40, 0.005);

    std::vector<double> octaves(12);
    // A rate of 4096 is 65536 / 16, so the top centre becomes 16000 / 16 = 1000.
    octaveBandFrequencies(4096, 1, octaves.data(), 12);
    EXPECT_EQ(octaves[11], 1000.0);
    EXPECT_EQ(octaves[10], 500.0);
    EXPECT_EQ(octaves[0], 1000.0 / 2048);

    std::vector<double> fine(48);
    octaveBandFrequencies(65536, 24, fine.data(), 48);
    EXPECT_NEAR(fine[47], 22303.0, 1e-9);
    EXPECT_NEAR(fine[24], 11478.3, 1e-9);
    EXPECT_NEAR(fine[23], 22303.0 / 2, 1e-9);
    std::vector<double> twelve(12);
    octaveBandFrequencies(65536, 12, twelve.data(), 12);
    EXPECT_NEAR(twelve[11], 21983.3, 1e-9);
    EXPECT_NEAR(twelve[0], 11645.2, 1e-9);

    std::vector<double> other(2);
    octaveBandFrequencies(65536, 5, other.data(), 2); // taken as one band per octave
    EXPECT_EQ(other[1], 16000.0);
    EXPECT_EQ(other[0], 8000.0);
}
