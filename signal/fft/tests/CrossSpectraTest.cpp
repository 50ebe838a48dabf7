/*
 * Checks the cepstrum, the two-channel frequency response and the phase shift averager against
 * results that can be worked out by hand. Seeded noise is cut into blocks of 1024 samples and fed
 * to an initialised object, whose averages are then read back. Echoes, delays and gains are built
 * into the signals, so the expected peak, phase or magnitude follows from the construction.
 * Refused parameters and restarted averages are covered too.
 */
#include "core/util/NoValue.h"
#include "core/util/NoValueMath.h"
#include "signal/fft/Cepstrum.h"
#include "signal/fft/FrequencyResponse.h"
#include "signal/order/PhaseShiftAverager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The generator is local and seeded by the caller, so a repeated seed gives the same samples,
// while different seeds give the input and the disturbance separate sequences.
std::vector<double> noise(size_t n, unsigned seed)
{
    std::mt19937 generator(seed);
    std::normal_distribution<double> normal;
    std::vector<double> x(n);
    for (double& v : x) {
        v = normal(generator);
    }
    return x;
}

k6200::WindowParam window(uint32_t type)
{
    k6200::WindowParam record;
    record.type = type;
    return record;
}

} // namespace

// The expected shift is 0.0001 minus the smallest value, applied to the whole array: with a
// minimum of -2 everything rises by 2.0001, so 1 becomes 3.0001. An array whose minimum is already
// positive, such as 0.5, stays as it is.
TEST(Cepstrum, RaisesValuesForTheLogarithm)
{
    struct Case {
        std::vector<double> in;
        std::vector<double> out;
    };
    const Case cases[] = {
        { { 0.0, 1.0, 3.0 }, { 0.0001, 1.0001, 3.0001 } },
        { { -2.0, 1.0 }, { 0.0001, 3.0001 } },
        { { 0.5, 2.0 }, { 0.5, 2.0 } },
    };
    // Each case is copied, since the function changes its array in place and the table is const.
    for (Case c : cases) {
        raiseForLogarithm(c.in.data(), static_cast<int>(c.in.size()));
        for (size_t i = 0; i < c.in.size(); ++i) {
            EXPECT_NEAR(c.in[i], c.out[i], 1e-12);
        }
    }
}

TEST(Cepstrum, EchoShowsAtItsQuefrency)
{
    // 400 lines: blocks of 1024 samples; an echo of half the amplitude 100 samples late.
    Cepstrum cepstrum;
    const uint32_t lines = 400;
    ASSERT_TRUE(cepstrum.init(&lines, window(k6200::WindowHanning), 1.0 / 1024, 0, 1.0, 8));
    ASSERT_EQ(cepstrum.length(), 1024);
    const std::vector<double> source = noise(1024 * 9, 7);
    std::vector<double> block(1024);
    for (int b = 0; b < 8; ++b) {
        for (int i = 0; i < 1024; ++i) {
            // Starting 100 samples in keeps n - 100 at 0 or above. The last index is 7 * 1024 +
            // 100 + 1023 = 8291, inside the 9216 samples of the source.
            const size_t n = static_cast<size_t>(b) * 1024 + 100 + i;
            block[i] = source[n] + 0.5 * source[n - 100];
        }
        cepstrum.process(block.data());
    }
    EXPECT_EQ(cepstrum.averager().count(), 8);
    std::vector<double> magnitude(512);
    cepstrum.magnitude(magnitude.data(), 512);
    // The search skips the first 20 quefrencies so that large values there cannot hide the echo.
    // In the logarithm an echo of 0.5 gives a term of 0.5 at 100 samples and one of only 0.125 at
    // 200, so the first stands out.
    const auto peak = std::max_element(magnitude.begin() + 20, magnitude.end());
    EXPECT_EQ(peak - magnitude.begin(), 100);
    // Quefrency 0 repeats quefrency 1.
    EXPECT_EQ(magnitude[0], magnitude[1]);
}

// A refused init must leave the object empty, which the length of 0 shows after both a line count
// that is too large and a null one.
TEST(Cepstrum, RefusesALineCountBeyondTheTable)
{
    Cepstrum cepstrum;
    const uint32_t tooMany = 10'000'000;
    EXPECT_FALSE(cepstrum.init(&tooMany, window(k6200::WindowHanning), 1e-4, 0, 1.0, 1));
    EXPECT_FALSE(cepstrum.init(nullptr, window(k6200::WindowHanning), 1e-4, 0, 1.0, 1));
    EXPECT_EQ(cepstrum.length(), 0);
}

namespace {

struct Response {
    explicit Response(int32_t lines)
        : real(lines + 1)
        , imaginary(lines + 1)
        , coherence(lines + 1)
        , magnitude(lines + 1)
        , phase(lines + 1)
    {
    }
    FrequencyResponse::Estimate arrays()
    {
        // The order must match the fields of Estimate: all are pointers to double, so a swapped
        // pair would still compile. The pointers hold only while this object lives and its vectors
        // keep their size.
        return { real.data(), imaginary.data(), coherence.data(), magnitude.data(), phase.data() };
    }
    std::vector<double> real, imaginary, coherence, magnitude, phase;
};

} // namespace

TEST(FrequencyResponse, IdenticalSignalsGiveOne)
{
    FrequencyResponse response;
    const uint8_t averages = 0; // counts as 1
    const uint32_t lines = 400;
    const k6200::WindowParam hanning = window(k6200::WindowHanning);
    ASSERT_TRUE(response.init(&averages, &lines, hanning, &hanning, 1.0 / 1024, 0));
    EXPECT_EQ(response.averages(), 1);
    const std::vector<double> x = noise(1024, 3);
    response.add(x.data(), x.data());
    Response out(response.lines());
    using Estimator = int32_t (FrequencyResponse::*)(const FrequencyResponse::Estimate&) const;
    // The estimators are const, so all three read the same single average, and each overwrites the
    // arrays the one before it filled.
    for (Estimator estimator : { &FrequencyResponse::h1, &FrequencyResponse::h2, &FrequencyResponse::hv }) {
        EXPECT_EQ((response.*estimator)(out.arrays()), 1);
        EXPECT_EQ(out.magnitude[0], 0.0);
        EXPECT_EQ(out.coherence[0], 0.0);
        for (int32_t i = 1; i <= response.lines(); ++i) {
            ASSERT_NEAR(out.magnitude[i], 1.0, 1e-9) << i;
            ASSERT_NEAR(out.coherence[i], 1.0, 1e-9) << i;
            ASSERT_NEAR(out.phase[i], 0.0, 1e-9) << i;
        }
    }
}

TEST(FrequencyResponse, GainAndDelayOfTheOutput)
{
    // The output is the input twice as large and 3 samples late, plus a little noise of its own:
    // H1 sees the gain (noise on the output averages out of the cross spectrum), H2 a little more,
    // Hv between them; the phase falls by 360 degrees x 3 per block length.
    FrequencyResponse response;
    const uint8_t averages = 16;
    const uint32_t lines = 400;
    const k6200::WindowParam hanning = window(k6200::WindowHanning);
    ASSERT_TRUE(response.init(&averages, &lines, hanning, &hanning, 1.0 / 1024, 0));
    const std::vector<double> x = noise(1024 * 17, 11);
    const std::vector<double> n = noise(1024 * 17, 12);
    std::vector<double> y(x.size());
    // Starts at 3 so that x[i - 3] exists. The first three outputs stay 0 and are never used,
    // because the blocks begin at sample 1024.
    for (size_t i = 3; i < x.size(); ++i) {
        y[i] = 2.0 * x[i - 3] + 0.2 * n[i];
    }
    // Block 0 is skipped, so every block's delayed samples come from real input; block 16 ends
    // exactly at the 17 * 1024 samples generated.
    for (int b = 1; b <= 16; ++b) {
        response.add(x.data() + b * 1024, y.data() + b * 1024);
    }
    Response h1(lines);
    Response h2(lines);
    Response hv(lines);
    EXPECT_EQ(response.h1(h1.arrays()), 16);
    response.h2(h2.arrays());
    response.hv(hv.arrays());
    double gain1 = 0.0;
    double gain2 = 0.0;
    for (int32_t i = 10; i <= 300; ++i) {
        gain1 += h1.magnitude[i] / 291;
        gain2 += h2.magnitude[i] / 291;
        EXPECT_NEAR(hv.magnitude[i], std::sqrt(h1.magnitude[i] * h2.magnitude[i]), 1e-9);
        EXPECT_GT(h1.coherence[i], 0.9) << i;
        EXPECT_NEAR(normalizeAngle180(h1.phase[i] + 360.0 * 3 * i / 1024), 0.0, 6.0) << i;
    }
    EXPECT_NEAR(gain1, 2.0, 0.05);
    EXPECT_GT(gain2, gain1);
    // The averaged RMS spectra: white noise of variance 1 spread over 512 lines, Hanning weighted.
    std::vector<double> spectrum(lines + 1);
    response.inputSpectrum(spectrum.data());
    EXPECT_EQ(spectrum[0], 0.0);
    response.outputSpectrum(spectrum.data());
    EXPECT_GT(spectrum[100], 0.0);
}

// Passing the same windows again keeps the running average, so the count reaches 3. Changing just
// the second window discards it, and the next block counts as 1.
TEST(FrequencyResponse, AChangedWindowStartsANewAverage)
{
    FrequencyResponse response;
    const uint8_t averages = 4;
    const uint32_t lines = 400;
    const k6200::WindowParam hanning = window(k6200::WindowHanning);
    ASSERT_TRUE(response.init(&averages, &lines, hanning, &hanning, 1.0 / 1024, 0));
    const std::vector<double> x = noise(1024, 5);
    response.add(x.data(), x.data());
    response.add(x.data(), x.data());
    response.updateWindows(hanning, &hanning);
    response.add(x.data(), x.data());
    EXPECT_EQ(response.count(), 3);
    const k6200::WindowParam rectangular = window(k6200::WindowRectangular);
    response.updateWindows(hanning, &rectangular);
    response.add(x.data(), x.data());
    EXPECT_EQ(response.count(), 1);
    const uint32_t tooMany = 10'000'000;
    EXPECT_FALSE(response.init(&averages, &tooMany, hanning, nullptr, 1e-4, 0));
    EXPECT_FALSE(response.init(nullptr, &lines, hanning, nullptr, 1e-4, 0));
}

TEST(PhaseShiftAverager, RatioDifferenceAndCoherence)
{
    struct Case {
        const char* name;
        int32_t averages;
        std::vector<std::array<double, 4>> values; // a1, p1, a2, p2
        double ratio;
        double difference;
        double coherence;
    };
    // The ratio is a2 / a1 and the difference p2 - p1, left unwrapped: 170 - (-170) stays 340. A
    // reference amplitude of 0 leaves nothing to divide by, so all three results are kNoValue.
    const Case cases[] = {
        { "single", 1, { { 2.0, 30.0, 1.0, 10.0 } }, 0.5, -20.0, 1.0 },
        { "not normalised", 1, { { 1.0, -170.0, 1.0, 170.0 } }, 1.0, 340.0, 1.0 },
        { "equal pairs", 2, { { 1.0, 0.0, 1.0, 0.0 }, { 1.0, 0.0, 1.0, 0.0 } }, 1.0, 0.0, 1.0 },
        { "steady relation", 2, { { 1.0, 0.0, 2.0, 90.0 }, { 2.0, 45.0, 4.0, 135.0 } }, 2.0, 90.0, 1.0 },
        { "zero reference", 1, { { 0.0, 0.0, 1.0, 10.0 } }, kNoValue, kNoValue, kNoValue },
        { "zero sums", 2, { { 0.0, 0.0, 1.0, 0.0 }, { 0.0, 0.0, 1.0, 0.0 } }, kNoValue, kNoValue, kNoValue },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhaseShiftAverager averager;
        averager.init(c.averages);
        double ratio = 0.0;
        double difference = 0.0;
        double coherence = 0.0;
        for (const auto& v : c.values) {
            // The results are overwritten by each call, so the checks below see those of the last
            // pair.
            averager.add(v[0], v[1], v[2], v[3], ratio, difference, coherence);
        }
        // Where kNoValue is expected the tolerance is 0, so a merely similar number does not pass.
        EXPECT_NEAR(ratio, c.ratio, isNoValue(c.ratio) ? 0.0 : 1e-12);
        EXPECT_NEAR(difference, c.difference, isNoValue(c.difference) ? 0.0 : 1e-9);
        EXPECT_NEAR(coherence, c.coherence, isNoValue(c.coherence) ? 0.0 : 1e-12);
        // Pairs that yield no value are counted too: the zero sums case ends at 2.
        EXPECT_EQ(averager.count(), static_cast<int32_t>(c.values.size()));
    }
}
