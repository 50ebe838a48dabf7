#include "signal/detect/BandEnergy.h"
#include "signal/detect/EnergySplit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(BandEnergy, LinesBandsAndClamping)
{
    const std::vector<double> x = { 1, 2, 3, 4 };
    int first = -3;
    int last = 9;
    EXPECT_EQ(lineEnergy(x.data(), 4, first, last), 30.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 3);
    first = 3;
    last = 1;
    EXPECT_EQ(lineEnergy(x.data(), 4, first, last), 0.0);

    EXPECT_EQ(lineOf(10.0, 0.0, 1.0), 10);
    EXPECT_EQ(lineOf(10.49, 0.0, 1.0), 10);
    EXPECT_EQ(lineOf(10.5, 0.0, 1.0), 11);
    EXPECT_EQ(lineOf(25.0, 5.0, 2.5), 8);

    BandEnergy bands;
    bands.init(x.data(), 4, 2.0, 0.0, 1.0);
    EXPECT_EQ(bands.energy(1, 2), 6.5);
    EXPECT_EQ(bands.total(), 15.0);
}

TEST(BandEnergy, HarmonicsAndProfile)
{
    // Line i at 100 + i Hz; ones everywhere, so a band's energy is its line count.
    std::vector<double> x(100, 1.0);
    BandEnergy bands;
    bands.init(x.data(), 100, 1.0, 100.0, 1.0);
    // Harmonics of 30 Hz from h = 3: 90 Hz lies below line 0 and is skipped; 120, 150, 180 fit
    // (lines 20, 50, 80); 210 is line 110, past the end.
    EXPECT_EQ(bands.harmonics(30.0, 1), 9.0);
    EXPECT_EQ(bands.harmonics(30.0, 0), 3.0);
    EXPECT_EQ(bands.harmonics(0.0, 1), 0.0);
    EXPECT_EQ(bands.harmonics(30.0, -1), 0.0);

    // Line i at i Hz: 1x line 10 +- 2, 2x line 20 +- 2, 3x .. 7x lines 30 .. 70.
    std::vector<double> y(100, 0.0);
    for (int h = 1; h <= 9; ++h) {
        y[10 * h] = h;
    }
    bands.init(y.data(), 100, 1.0, 0.0, 1.0);
    const BandEnergy::Profile profile = bands.profile(10.0);
    EXPECT_EQ(profile.total, 285.0);
    EXPECT_EQ(profile.first, 1.0);
    EXPECT_EQ(profile.second, 4.0);
    EXPECT_EQ(profile.thirdToSeventh, 9.0 + 16 + 25 + 36 + 49);
    const BandEnergy::Profile none = bands.profile(-1.0);
    EXPECT_EQ(none.total, 285.0);
    EXPECT_EQ(none.first + none.second + none.thirdToSeventh, 0.0);
}

TEST(EnergySplit, SubsynchronousSynchronousAndRest)
{
    // 1 Hz lines; f = 10 Hz: bands of 10 +- w and 20 +- w overlap until w = 4, so sub-synchronous
    // is lines 0 .. 5 and the harmonics take 6 .. 14, 16 .. 24, ...
    std::vector<double> x(50, 0.0);
    x[3] = 2.0; // sub-synchronous: 4
    x[5] = 1.0; // sub-synchronous: 1
    x[10] = 3.0; // synchronous: 9
    x[24] = 1.0; // synchronous (2f + 4): 1
    x[15] = 2.0; // between the bands: rest 4
    const double total = 4 + 1 + 9 + 1 + 4 + 6; // 6 of noise outside the spectrum
    EnergySplit split;
    split.compute(x.data(), 50, std::sqrt(total), 0.0, 1.0, 10.0, 15.0, 1.0, 5);
    EXPECT_TRUE(split.valid);
    EXPECT_DOUBLE_EQ(split.subsynchronous.rms, std::sqrt(5.0));
    EXPECT_DOUBLE_EQ(split.subsynchronous.percent, 5.0 / total * 100.0);
    EXPECT_DOUBLE_EQ(split.synchronous.rms, std::sqrt(10.0));
    EXPECT_DOUBLE_EQ(split.rest.rms, std::sqrt(total - 15.0));
    EXPECT_DOUBLE_EQ(split.rest.percent, (total - 15.0) / total * 100.0);
    // g = 15 Hz: 15 and 30 do not overlap at w = 5; lines 10 .. 20 and 25 .. 35 and 40 .. 49.
    EXPECT_DOUBLE_EQ(split.harmonicsOfG.rms, std::sqrt(9.0 + 4.0));

    // Powers beyond the overall value are capped, and the rest never goes negative.
    split.compute(x.data(), 50, 1.0, 0.0, 1.0, 10.0, 15.0, 1.0, 5);
    EXPECT_DOUBLE_EQ(split.subsynchronous.percent, 100.0);
    EXPECT_DOUBLE_EQ(split.synchronous.percent, 100.0);
    EXPECT_EQ(split.rest.rms, 0.0);
}

TEST(EnergySplit, TooFewLinesGiveTheNoValueMarker)
{
    const double marker = std::numeric_limits<double>::max();
    std::vector<double> x(50, 1.0);
    EnergySplit split;
    split.compute(x.data(), 50, 10.0, 0.0, 2.5, 10.0, 11.0, 1.0, 1);
    EXPECT_TRUE(split.valid);
    EXPECT_EQ(split.subsynchronous.rms, marker);
    EXPECT_EQ(split.synchronous.percent, marker);
    EXPECT_EQ(split.rest.rms, marker);
    EXPECT_NE(split.harmonicsOfG.rms, marker);

    split.compute(x.data(), 50, 0.0, 0.0, 1.0, 10.0, 4.0, 1.0, 1);
    EXPECT_EQ(split.harmonicsOfG.percent, marker);
    EXPECT_EQ(split.synchronous.percent, 0.0) << "no overall power: no share, not a division by zero";
}
