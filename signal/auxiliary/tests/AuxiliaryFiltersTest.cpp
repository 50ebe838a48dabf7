/*
 * Checks the auxiliary filters by numbers, mostly by sending sines through them and measuring the
 * amplitude of the later part of the output, after the start-up has passed. Tests that work in
 * blocks cut them from one continuous sine, so state lost between two calls would disturb the
 * result. The biquad tests go through a fixture because their coefficient folder is shared by the
 * whole process.
 */
#include "signal/auxiliary/FirFilter.h"
#include "signal/auxiliary/IirBiquadFilter.h"
#include "signal/auxiliary/IirFilter.h"
#include "signal/auxiliary/MultiStageResampler.h"
#include "signal/auxiliary/PeakFollower.h"
#include "signal/auxiliary/StagedDecimator.h"
#include "signal/auxiliary/ToneGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/paths/PathTable.h"
#include "platform/FsPath.h"
#include "signal/filter/tests/FilterTestSupport.h"
#include "testing/TempDir.h"

using filter_test::amplitudeOf;
using filter_test::sine;

namespace {

// The biquad filters read their files from one folder of the process: each test starts with the
// committed files and leaves no folder set, whatever it changed on the way.
class UsesCommittedCoefficients : public ::testing::Test {
protected:
    void SetUp() override { IirBiquadFilter::setCoefficientFolder(filter_test::coefficientFolder()); }
    void TearDown() override { IirBiquadFilter::setCoefficientFolder({}); }
};

} // namespace

TEST(IirFilter, PolesGiveACornerOfATenthOfAHertz)
{
    const std::pair<double, double> poles[] = {
        { 8000.0, 0.9999808254239848 },
        { 32768.0, 0.9999808254239848 },
        { 44100.0, 0.9999904126660344 },
        { 65536.0, 0.9999904126660344 },
        { 196608.0, 0.9999968042117985 },
    };
    for (const auto& [rate, pole] : poles) {
        EXPECT_EQ(IirFilter::poleFor(rate), pole) << rate;
    }
}

TEST(IirFilter, PassesOneHertzAndRemovesAConstant)
{
    constexpr double rate = 65536.0;
    std::vector<double> x = sine(30 * 65536, 1.0, rate);
    for (double& v : x) {
        v += 3.0;
    }
    IirFilter dc;
    ASSERT_EQ(dc.init(x.data(), static_cast<int32_t>(x.size()), rate), 0);
    dc.process();
    // The last second (the corner's time constant is 1.6 s): the constant has gone, the sine stays.
    const double* tail = x.data() + 29 * 65536;
    // The mean runs over one whole period of the 1 Hz sine, which adds nothing to it, so what is
    // left is the rest of the constant. After 29 s, some 18 time constants, that is far below the
    // tolerance.
    double mean = 0.0;
    for (int i = 0; i < 65536; ++i) {
        mean += tail[i] / 65536.0;
    }
    EXPECT_NEAR(mean, 0.0, 0.01);
    // A 0.1 Hz corner still takes a little from 1 Hz: 1 / sqrt(1 + 0.01) is about 0.995, hence the
    // bound of 0.99 instead of 1.
    EXPECT_GT(amplitudeOf(tail, 65536), 0.99);

    // Before init there is no filter, and samples pass unchanged.
    IirFilter none;
    std::vector<double> y { 1.0, 2.0, 3.0 };
    none.processBuffer(y.data(), 3);
    EXPECT_EQ(y, (std::vector<double> { 1.0, 2.0, 3.0 }));
}

TEST(MultiStageResampler, StageLengths)
{
    MultiStageResampler resampler;
    resampler.setStages(3);
    std::vector<double> in(1002, 0.5), out(1002);
    // The stages give 1000, 500, 250, 125. The next call halves just as well and fails only
    // because 124 was expected.
    EXPECT_TRUE(resampler.decimate(in.data(), out.data(), 1000, 125));
    EXPECT_FALSE(resampler.decimate(in.data(), out.data(), 1000, 124));
    EXPECT_FALSE(resampler.decimate(in.data(), out.data(), 1002, 125)); // 501 is odd

    MultiStageResampler up;
    up.setStages(2);
    std::vector<double> big(1024);
    EXPECT_TRUE(up.interpolate(in.data(), 256, big.data(), 1024));
    // The first stage reaches 512; the second would need 1024 and is refused before it writes.
    EXPECT_FALSE(up.interpolate(in.data(), 256, big.data(), 512));

    struct Case {
        int32_t length, n;
        bool down;
        int32_t downLength;
        bool upOk;
        int32_t upLength;
    };
    // Up and down fail for different reasons: 1002 cannot be halved twice but can be doubled,
    // while 2^30 can be halved twice but times 4 is beyond 32 bits. No stages return the length
    // itself, and a length of 0 or a negative n is refused both ways.
    const Case cases[] = {
        { 1000, 3, true, 125, true, 8000 },
        { 1002, 3, false, 0, true, 8016 },
        { 7, 0, true, 7, true, 7 },
        { 0, 1, false, 0, false, 0 },
        { 8, -1, false, 0, false, 0 },
        { 1 << 30, 2, true, 1 << 28, false, 0 },
    };
    for (const Case& c : cases) {
        int32_t result = 0;
        EXPECT_EQ(decimatedLength(c.length, c.n, result), c.down) << c.length << " " << c.n;
        // The result is compared only after a success, since a refused call leaves it as it was.
        if (c.down) {
            EXPECT_EQ(result, c.downLength);
        }
        EXPECT_EQ(interpolatedLength(c.length, c.n, result), c.upOk) << c.length << " " << c.n;
        if (c.upOk) {
            EXPECT_EQ(result, c.upLength);
        }
    }
}

TEST(MultiStageResampler, KeepsAToneAcrossBlocks)
{
    // 8 blocks of 4096 at 65536 Hz, a 500 Hz sine, down by 4 and back up by 4.
    constexpr double rate = 65536.0;
    MultiStageResampler down, up;
    down.setStages(2);
    up.setStages(2);
    std::vector<double> reduced, restored;
    for (int block = 0; block < 8; ++block) {
        // The last argument is the sample the sine starts at, so the eight blocks join into one
        // tone without a jump.
        const std::vector<double> x = sine(4096, 500.0, rate, 1.0, static_cast<size_t>(block) * 4096);
        std::vector<double> d(4096), u(4096);
        ASSERT_TRUE(down.decimate(x.data(), d.data(), 4096, 1024));
        ASSERT_TRUE(up.interpolate(d.data(), 1024, u.data(), 4096));
        reduced.insert(reduced.end(), d.begin(), d.begin() + 1024);
        restored.insert(restored.end(), u.begin(), u.end());
    }
    // The first block of each signal is left out, as the filters are still filling then. 500 Hz
    // lies far below half the reduced rate of 16384 Hz, so the tone has to keep its amplitude.
    EXPECT_NEAR(amplitudeOf(reduced.data() + 1024, reduced.size() - 1024), 1.0, 0.01);
    EXPECT_NEAR(amplitudeOf(restored.data() + 4096, restored.size() - 4096), 1.0, 0.01);
}

TEST_F(UsesCommittedCoefficients, BiquadDesigns)
{
    IirBiquadFilter lowPass;
    EXPECT_TRUE(lowPass.designLowPass(65536.0, 25600.0)); // ratio 2.56
    EXPECT_FALSE(lowPass.designLowPass(65536.0, 26215.0)); // ratio 2.4999
    EXPECT_FALSE(lowPass.designLowPass(65536.0, 0.0));

    ASSERT_TRUE(lowPass.designLowPass(65536.0, 1000.0));
    const std::vector<double> low = sine(65536, 100.0, 65536.0);
    const std::vector<double> high = sine(65536, 10000.0, 65536.0);
    std::vector<double> out(65536);
    lowPass.process(low.data(), out.data(), 65536);
    // Only the second half of the second is measured, after the filter has settled.
    EXPECT_NEAR(amplitudeOf(out.data() + 32768, 32768), 1.0, 0.05);
    lowPass.release();
    ASSERT_TRUE(lowPass.designLowPass(65536.0, 1000.0));
    lowPass.process(high.data(), out.data(), 65536);
    EXPECT_LT(amplitudeOf(out.data() + 32768, 32768), 0.01);

    // The gain of an integrating high-pass takes the factor and the rate ratio.
    IirBiquadFilter reference, integrating, twice;
    ASSERT_TRUE(reference.designHighPass(65536.0, 10.0, 1, 1.0, 1.0));
    ASSERT_TRUE(integrating.designHighPass(32768.0, 5.0, 1, 2.0, 3.0));
    // Both designs look up the same record, because 5 Hz at 32768 Hz scales to 10 Hz at 65536 Hz.
    // The gains then differ by the single factor 2 and the rate ratio 2.
    EXPECT_DOUBLE_EQ(integrating.outputGain(), reference.outputGain() * 2.0 * 2.0);
    EXPECT_EQ(integrating.integrationFactor(), 2.0);
    ASSERT_TRUE(twice.designHighPass(32768.0, 5.0, 2, 2.0, 3.0));
    // Order 2 takes the last argument as its factor, order 1 the one before it.
    EXPECT_EQ(twice.integrationFactor(), 3.0);
}

TEST_F(UsesCommittedCoefficients, OtherOrdersUseThePlainHighPassAndAFailedDesignPassesThrough)
{
    testing_support::TempDir dir;
    // With "HP.txt" as the only file in the folder, a design can succeed only if it chose the
    // plain high-pass.
    std::filesystem::copy_file(filter_test::coefficientFolder() / "HP.txt", dir / "HP.txt");
    IirBiquadFilter::setCoefficientFolder(dir.path());
    IirBiquadFilter filter;
    EXPECT_TRUE(filter.designHighPass(65536.0, 10.0, 3, 1.0, 1.0));
    EXPECT_TRUE(filter.designHighPass(65536.0, 10.0, -1, 1.0, 1.0));
    EXPECT_FALSE(filter.designHighPass(65536.0, 10.0, 1, 1.0, 1.0)); // no "IHP.txt" here
    const std::vector<double> x { 1.0, -2.0, 3.0 };
    std::vector<double> y(3);
    // The two designs before the failed one had loaded a filter. Unchanged samples show that the
    // failure took it away instead of leaving it in use.
    filter.process(x.data(), y.data(), 3);
    EXPECT_EQ(y, x);
    EXPECT_FALSE(filter.designHighPass(0.0, 10.0, 0, 1.0, 1.0));
}

TEST_F(UsesCommittedCoefficients, WithoutAFolderSetTheFilesComeFromThePathTable)
{
    // The programs set no folder: the program folder's "Orvcoef" holds the files.
    testing_support::TempDir data;
    k6200::PathTable::build(platform::widePath(data.path()),
        platform::widePath(filter_test::coefficientFolder().parent_path() / "Orv"));
    // The fixture has set a folder already; the empty path clears it, so the lookup has to fall
    // back to the table built above.
    IirBiquadFilter::setCoefficientFolder({});
    IirBiquadFilter lowPass, highPass;
    EXPECT_TRUE(lowPass.designLowPass(65536.0, 1000.0));
    EXPECT_TRUE(highPass.designHighPass(65536.0, 10.0, 0, 1.0, 1.0));
}

TEST(PeakFollower, HoldsPeaksAndDecaysIn4point7Milliseconds)
{
    PeakFollower follower;
    follower.init(65536.0);
    EXPECT_DOUBLE_EQ(follower.decay(), std::exp(-212.7659574468085 / 65536.0));
    EXPECT_EQ(follower.update(2.0), 2.0);
    double peak = 0.0;
    // 0.0047 s x 65536 Hz is 308 samples, one time constant, so the peak of 2 falls to 2 / e,
    // about 0.74. The input of -1 never exceeds the peak and so only lets it decay.
    for (int i = 0; i < 308; ++i) { // 4.7 ms
        peak = follower.update(-1.0);
    }
    EXPECT_NEAR(peak, 2.0 / std::numbers::e, 0.01);
    // 5 is above the decayed peak and taken at once, 1 is below it and gives 5 after one step of
    // decay, and 6 is a new peak.
    std::vector<double> v { 5.0, 1.0, 6.0 };
    follower.apply(v.data(), 3);
    EXPECT_EQ(v[0], 5.0);
    EXPECT_DOUBLE_EQ(v[1], 5.0 * follower.decay());
    EXPECT_EQ(v[2], 6.0);
}

TEST(ToneGenerator, DefaultsGiveATwentyHertzSineOfAmplitudeOne)
{
    ToneGenerator tone;
    double maximum = 0.0;
    // One second holds 20 periods, so the phase wraps many times and the tolerance leaves room for
    // the rounding that adds up. A crest falls on sample 4096, exactly 1.25 periods in, so the
    // maximum can reach 1.
    for (int i = 0; i < 65536; ++i) {
        EXPECT_NEAR(tone.value(), std::sin(2.0 * std::numbers::pi * 20.0 * i / 65536.0), 1e-6) << i;
        maximum = std::max(maximum, tone.value());
        tone.advance();
    }
    EXPECT_NEAR(maximum, 1.0, 1e-6);
}

TEST(FirAndStagedDecimator, FilterAndHalveInStages)
{
    FirFilter fir;
    std::vector<double> x = sine(20000, 1000.0, 65536.0);
    // The refused call must leave the samples alone, as the same array is filtered right after
    // init.
    EXPECT_FALSE(fir.filterInPlace(x.data(), 20000)); // before init
    fir.init();
    ASSERT_TRUE(fir.filterInPlace(x.data(), 20000)); // longer than one piece
    // The first 1000 samples are skipped while the delay line fills.
    EXPECT_NEAR(amplitudeOf(x.data() + 1000, 19000), 1.0, 0.01);

    std::vector<double> source(4096);
    StagedDecimator decimator;
    decimator.init(source.data(), 4096, 2);
    // Two halvings: 4096, 2048, 1024.
    EXPECT_EQ(decimator.outputLength(), 1024);
    std::vector<double> kept;
    for (int block = 0; block < 8; ++block) {
        const std::vector<double> x = sine(4096, 300.0, 65536.0, 1.0, static_cast<size_t>(block) * 4096);
        // Copying into the same storage matters: init kept the pointer, and assigning a new vector
        // could move the data away from it.
        std::copy(x.begin(), x.end(), source.begin()); // the decimator reads the buffer it was given
        decimator.process();
        kept.insert(kept.end(), decimator.output(), decimator.output() + 1024);
    }
    EXPECT_NEAR(amplitudeOf(kept.data() + 1024, kept.size() - 1024), 1.0, 0.01);
}
