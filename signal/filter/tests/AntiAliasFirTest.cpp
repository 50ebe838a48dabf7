/*
 * Checks the anti-alias filter's table by its frequency response, and its filtering, decimation
 * and interpolation against a plain convolution over the whole signal. The signal goes in block by
 * block, so a filter that lost its history or phase at a block edge would differ from the
 * reference there. One further test compares decimation with itself for different block lengths,
 * down to the last bit.
 */
#include "signal/filter/AntiAliasFir.h"

#include "signal/filter/tests/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <numeric>

using filter_test::convolve;
using filter_test::sine;

namespace {

// The magnitude of the taps' Fourier sum at a frequency given as a fraction of the sampling rate,
// so 0.5 is the Nyquist frequency.
double gainAt(double normalisedFrequency)
{
    std::complex<double> sum = 0.0;
    const auto& h = AntiAliasFir::taps();
    for (int k = 0; k < AntiAliasFir::tapCount; ++k) {
        sum += h[k] * std::polar(1.0, -2.0 * std::numbers::pi * normalisedFrequency * k);
    }
    return std::abs(sum);
}

std::vector<double> testSignal(size_t n)
{
    auto x = sine(n, 1234.5, 65536.0);
    const auto y = sine(n, 9876.0, 65536.0, 0.3);
    for (size_t i = 0; i < n; ++i) {
        // The ramp repeats every 7 samples and so has harmonics at 1/7, 2/7 and 3/7 of the rate,
        // the last two in the filter's stopband.
        x[i] += y[i] + 0.01 * static_cast<double>(i % 7);
    }
    return x;
}

} // namespace

TEST(AntiAliasFir, TableIsTheSymmetricLowPass)
{
    const auto& h = AntiAliasFir::taps();
    for (int k = 0; k < AntiAliasFir::tapCount; ++k) {
        EXPECT_EQ(h[k], h[86 - k]);
    }
    EXPECT_DOUBLE_EQ(h[43], 0.4368083350639);
    // The sum of the taps is the gain at frequency 0, so this and the next check meet at 0.999311.
    EXPECT_NEAR(std::accumulate(h.begin(), h.end(), 0.0), 0.9993110552276931, 1e-15);
    EXPECT_NEAR(gainAt(0.0), 0.999311, 1e-6);
    for (double f = 0.0; f <= 0.195; f += 0.001) {
        // The tolerance just covers the gain at 0, which is 0.000689 below 1.
        EXPECT_NEAR(gainAt(f), 1.0, 0.0007) << f;
    }
    EXPECT_NEAR(20.0 * std::log10(gainAt(0.212)), -3.0, 0.5);
    // Halving the rate makes 0.25 the new Nyquist frequency, and what lies above it would fold
    // back into the kept band, hence the strict limit.
    for (double f = 0.25; f <= 0.5; f += 0.0005) {
        EXPECT_LT(20.0 * std::log10(gainAt(f)), -98.0) << f;
    }
}

TEST(AntiAliasFir, FilterCarriesItsStateAcrossBlocks)
{
    const auto x = testSignal(3000);
    const auto expected = convolve(x, AntiAliasFir::taps().data(), AntiAliasFir::tapCount);
    AntiAliasFir fir;
    // 1024 is also the length of the longest block filtered below.
    fir.init(1024, AntiAliasFir::Use::filter);
    std::vector<double> y(x.size());
    // Uneven blocks, the last one filtered in place.
    fir.filter(x.data(), y.data(), 1000);
    fir.filter(x.data() + 1000, y.data() + 1000, 1024);
    // The last 976 inputs are put where their outputs go, so the filter must not lose an input it
    // still needs when it writes over it.
    std::copy(x.begin() + 2024, x.end(), y.begin() + 2024);
    fir.filter(y.data() + 2024, y.data() + 2024, 976);
    for (size_t i = 0; i < x.size(); ++i) {
        ASSERT_NEAR(y[i], expected[i], 1e-12) << i;
    }
}

TEST(AntiAliasFir, DecimationKeepsEverySecondFilteredSampleWithThePhaseCarried)
{
    const auto x = testSignal(2001);
    const auto filtered = convolve(x, AntiAliasFir::taps().data(), AntiAliasFir::tapCount);
    for (int32_t startPhase : { 0, 1 }) {
        AntiAliasFir fir;
        fir.init(1024, AntiAliasFir::Use::decimate);
        int32_t phase = startPhase;
        std::vector<double> y;
        // Odd block lengths move the phase from block to block.
        for (size_t start = 0, length = 667; start < x.size(); start += length) {
            std::vector<double> out(length);
            // The phase comes back changed: from phase 0, the 667 samples of the first block keep
            // 334 outputs, and the next block must skip its first sample to stay on even
            // positions.
            const uint32_t kept = fir.decimate(x.data() + start, out.data(), static_cast<uint32_t>(length), phase);
            y.insert(y.end(), out.begin(), out.begin() + kept);
        }
        // 2001 samples give 1001 outputs from phase 0 and 1000 from phase 1.
        ASSERT_EQ(y.size(), (x.size() - startPhase + 1) / 2);
        for (size_t j = 0; j < y.size(); ++j) {
            ASSERT_NEAR(y[j], filtered[2 * j + startPhase], 1e-12) << "phase " << startPhase << " output " << j;
        }
    }
}

// Blocks of at most seven samples keep at most three outputs, which are summed one by one; longer
// blocks form most outputs in vectors. Both must give the same bits, also filtering in place.
TEST(AntiAliasFir, DecimationGivesTheSameBitsInVectorsAsOneByOne)
{
    const auto x = testSignal(3001);
    const auto decimated = [&](const std::vector<uint32_t>& lengths, int32_t startPhase, bool inPlace) {
        AntiAliasFir fir;
        fir.init(4096, AntiAliasFir::Use::decimate);
        int32_t phase = startPhase;
        std::vector<double> y;
        size_t start = 0;
        for (size_t b = 0; start < x.size(); ++b) {
            // The lengths repeat until the signal ends and the last block is cut to fit: 166
            // rounds of 1, 3, 5, 7, 2 use 2988 samples, then 1, 3 and 5 leave 4 instead of 7.
            const auto length = static_cast<uint32_t>(std::min<size_t>(lengths[b % lengths.size()], x.size() - start));
            // Each block is a copy, since decimating in place overwrites it and later runs read
            // the same signal again.
            std::vector<double> in(x.begin() + start, x.begin() + start + length);
            std::vector<double> out(length);
            double* written = inPlace ? in.data() : out.data();
            const uint32_t kept = fir.decimate(in.data(), written, length, phase);
            y.insert(y.end(), written, written + kept);
            start += length;
        }
        return y;
    };
    for (int32_t startPhase : { 0, 1 }) {
        const auto oneByOne = decimated({ 1, 3, 5, 7, 2 }, startPhase, false);
        ASSERT_EQ(oneByOne.size(), (x.size() - startPhase + 1) / 2);
        for (const auto& lengths : { std::vector<uint32_t> { 3001 }, std::vector<uint32_t> { 1000, 999, 37, 965 } }) {
            for (bool inPlace : { false, true }) {
                const auto vectors = decimated(lengths, startPhase, inPlace);
                ASSERT_EQ(vectors.size(), oneByOne.size());
                for (size_t j = 0; j < vectors.size(); ++j) {
                    // Comparing the bytes also tells 0.0 from -0.0, which an equality of doubles
                    // would let pass.
                    ASSERT_EQ(std::memcmp(&vectors[j], &oneByOne[j], sizeof(double)), 0)
                        << "phase " << startPhase << " blocks of " << lengths[0] << " output " << j << ": "
                        << vectors[j] << " against " << oneByOne[j];
                }
            }
        }
    }
}

TEST(AntiAliasFir, InterpolationStuffsZerosFiltersAndDoubles)
{
    const auto x = testSignal(600);
    std::vector<double> stuffed(2 * x.size(), 0.0);
    for (size_t i = 0; i < x.size(); ++i) {
        stuffed[2 * i] = x[i];
    }
    auto expected = convolve(stuffed, AntiAliasFir::taps().data(), AntiAliasFir::tapCount);
    AntiAliasFir fir;
    fir.init(300, AntiAliasFir::Use::interpolate);
    std::vector<double> y(2 * x.size());
    // 300 inputs make 600 outputs, so the second block starts at output 600 and needs the history
    // of the first.
    fir.interpolate(x.data(), y.data(), 300, 0);
    fir.interpolate(x.data() + 300, y.data() + 600, 300, 0);
    for (size_t i = 0; i < y.size(); ++i) {
        // The stuffed zeros halve the level of the signal, and the factor 2 restores it.
        ASSERT_NEAR(y[i], 2.0 * expected[i], 1e-12) << i;
    }
}
