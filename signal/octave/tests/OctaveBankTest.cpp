#include "signal/octave/OctaveBank.h"

#include "core/measure/OctaveBandCentres.h"
#include "core/measure/OctaveBandTables.h"
#include "signal/filter/AntiAliasFir.h"
#include "signal/filter/BiquadCascade.h"
#include "signal/filter/tests/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Feeds a sine block by block and returns the band levels of the last computation.
std::vector<double> levelsOf(OctaveBank& bank, std::vector<double>& input, double frequency, double rate, int blocks)
{
    static size_t sample = 0;
    for (int b = 0; b < blocks; ++b) {
        for (double& x : input) {
            x = std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(sample++) / rate);
        }
        bank.feed();
    }
    std::vector<double> levels(bank.bandCount());
    bank.copyResults(levels.data(), bank.bandCount());
    return levels;
}

} // namespace

TEST(OctaveBank, BlockLengthFollowsTheOctaveCount)
{
    std::vector<double> input(16384);
    OctaveBank bank;
    ASSERT_TRUE(bank.init(input.data(), 16384, { 11, 3, 65536 }));
    EXPECT_EQ(bank.bandCount(), 36);
    EXPECT_EQ(bank.lowestOctaveLength(), 8u);

    std::vector<double> small(1024, 1.0);
    ASSERT_TRUE(bank.init(small.data(), 1024, { 11, 1, 65536 }));
    EXPECT_EQ(bank.lowestOctaveLength(), 1u);
    std::vector<double> levels(12, -1.0);
    bank.feed();
    bank.copyResults(levels.data(), 12);
    EXPECT_EQ(levels[11], 0.0); // two input blocks make one bank block
    bank.feed();
    bank.copyResults(levels.data(), 12);
    EXPECT_GT(levels[0], 0.0);

    ASSERT_TRUE(bank.init(small.data(), 1024, { 10, 3, 65536 }));
    EXPECT_EQ(bank.bandCount(), 33);
    levels.assign(33, -1.0);
    bank.feed();
    bank.copyResults(levels.data(), 33);
    EXPECT_GT(levels[0], 0.0); // every input block is computed at once
    std::vector<double> untouched(32, -1.0);
    bank.copyResults(untouched.data(), 32);
    EXPECT_EQ(untouched, std::vector<double>(32, -1.0));

    EXPECT_FALSE(bank.init(small.data(), 1024, { 10, 0, 65536 }));
    EXPECT_FALSE(bank.init(small.data(), 1024, { 10, 6, 65536 }));
    EXPECT_EQ(bank.bandCount(), 0);
    EXPECT_FALSE(bank.init(small.data(), 1536, { 11, 3, 65536 }));
}

TEST(OctaveBank, MatchesAndSettles)
{
    std::vector<double> input(1024);
    OctaveBank bank;
    const OctaveBankParams params { 10, 3, 4096 };
    ASSERT_TRUE(bank.init(input.data(), 1024, params));
    EXPECT_TRUE(bank.matches(input.data(), 1024, params));
    EXPECT_FALSE(bank.matches(input.data(), 512, params));
    EXPECT_FALSE(bank.matches(input.data(), 1024, { 10, 3, 65536 }));
    struct Case {
        int32_t rate;
        float seconds;
    };
    for (const Case& c : { Case { 4096, 10.0f }, Case { 32768, 2.0f }, Case { 65536, 1.0f }, Case { 0, 1.0f },
             Case { 65535, 2.0f }, Case { 196608, 1.0f } }) {
        ASSERT_TRUE(bank.init(input.data(), 1024, { 10, 3, c.rate }));
        EXPECT_EQ(bank.settlingTime(), c.seconds) << c.rate;
    }
}

// A sine at a band's centre gives its RMS in that band, in the top octave and after halvings.
TEST(OctaveBank, SineLevelLandsInItsBand)
{
    std::vector<double> input(8192);
    OctaveBank bank;
    ASSERT_TRUE(bank.init(input.data(), 8192, { 5, 3, 65536 }));
    std::vector<double> centres(18);
    octaveBandFrequencies(65536, 3, centres.data(), 18);
    for (int band : { 17, 13, 3, 0 }) {
        const auto levels = levelsOf(bank, input, centres[band], 65536.0, 6);
        EXPECT_NEAR(levels[band], std::sqrt(0.5), 0.005) << centres[band];
        for (int other = 0; other < 18; ++other) {
            if (std::abs(other - band) > 3) {
                EXPECT_LT(levels[other], 0.01 * levels[band]) << centres[band] << " in band " << other;
            }
        }
    }
}

// The class 1 band-edge and stop-band limits hold in lower octaves too, where the halving filters
// lie in front of the band filters.
TEST(OctaveBank, LowerOctavesKeepTheBandShape)
{
    std::vector<double> input(16384);
    OctaveBank bank;
    ASSERT_TRUE(bank.init(input.data(), 16384, { 4, 3, 65536 }));
    std::vector<double> centres(15);
    octaveBandFrequencies(65536, 3, centres.data(), 15);
    const double edge = std::pow(2.0, 1.0 / 6.0);
    const double octave = 1.0 + (edge - 1.0) / (std::sqrt(2.0) - 1.0); // G^1 moved to a third octave
    for (int band : { 8, 5, 2 }) { // the highest band two, three and four octaves down
        const double centre = centres[band];
        const double reference = levelsOf(bank, input, centre, 65536.0, 3)[band];
        const auto attenuation
            = [&](double f) { return -20.0 * std::log10(levelsOf(bank, input, f, 65536.0, 3)[band] / reference); };
        for (double f : { centre * edge, centre / edge }) {
            EXPECT_GE(attenuation(f), 2.0) << centre << " at " << f;
            EXPECT_LE(attenuation(f), 5.0) << centre << " at " << f;
        }
        EXPECT_GE(attenuation(centre * octave), 17.5) << centre;
        EXPECT_GE(attenuation(centre / octave), 17.5) << centre;
    }
}

// Every band level equals what the plain form gives: each band's five biquads in direct form with
// their gains, each octave halved by convolving with the anti-alias taps and keeping every second
// sample. Three blocks, so the filter states carry across blocks.
TEST(OctaveBank, LevelsAsTheDirectFormOfEveryBand)
{
    const uint32_t length = 4096;
    const int octaves = 6;
    const int bands = 3;
    std::vector<double> input(length);
    OctaveBank bank;
    ASSERT_TRUE(bank.init(input.data(), length, { octaves, bands, 65536 }));
    const auto tables = OctaveBandTables::forBands(bands);
    const auto& h = AntiAliasFir::taps();

    std::vector<std::vector<double>> signals(octaves + 1); // every octave's whole signal so far
    std::vector<double> levels(bank.bandCount());
    for (int block = 0; block < 3; ++block) {
        for (uint32_t i = 0; i < length; ++i) {
            const double t = static_cast<double>(block * length + i);
            input[i] = std::sin(0.3 * t) + 0.5 * std::sin(0.011 * t) + 0.25 * std::sin(0.0007 * t);
        }
        bank.feed();
        bank.copyResults(levels.data(), bank.bandCount());

        signals[0].insert(signals[0].end(), input.begin(), input.end());
        for (int octave = 1; octave <= octaves; ++octave) {
            const auto filtered = filter_test::convolve(signals[octave - 1], h.data(), h.size());
            signals[octave].clear();
            for (size_t i = 0; i < filtered.size(); i += 2) {
                signals[octave].push_back(filtered[i]);
            }
        }
        for (int octave = 0; octave <= octaves; ++octave) {
            const std::vector<double>& x = signals[octave];
            const size_t blockStart = x.size() - (length >> octave);
            for (int position = 0; position < bands; ++position) {
                const int band = (octaves - octave) * bands + position;
                BiquadCascade cascade;
                ASSERT_TRUE(cascade.setTaps(tables[position].data() + 1, 5));
                std::vector<double> y(x.size());
                cascade.process(x.data(), y.data(), static_cast<uint32_t>(x.size()));
                double sum = 0.0;
                for (size_t i = blockStart; i < y.size(); ++i) {
                    sum += y[i] * y[i];
                }
                const double expected = std::sqrt(sum / static_cast<double>(y.size() - blockStart));
                ASSERT_NEAR(levels[band], expected, 1e-10 * expected) << "block " << block << " band " << band;
            }
        }
    }
}
