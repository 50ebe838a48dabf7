/*
 * Checks the frequency response and the cepstrum against signals whose answers are known
 * beforehand. The response gets two channels related by a gain and a delay; the cepstrum gets
 * noise with an echo of itself. Both build on signals that are pure functions of the sample index,
 * so a delayed copy is simply the same function at an earlier index. The fixture resets the shared
 * instrument state before and after each test.
 */
#include "core/buffer/DataBufferCeps.h"
#include "core/buffer/DataBufferFresp.h"
#include "core/measure/TypeParams.h"
#include "core/util/NoValueMath.h"
#include "signal/processor/DataProcessorCeps.h"
#include "signal/processor/DataProcessorFresp.h"
#include "signal/processor/tests/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace processor_testing;

namespace {

using std::numbers::pi;

// White noise as a function of the sample index (uniform in -1 .. 1).
double noiseAt(int64_t n)
{
    // Hashing the index instead of advancing a generator gives the same value for the same index
    // in whatever order it is asked for. Negative indices, which delayed signals reach at their
    // start, wrap in unsigned arithmetic and work as well.
    uint64_t z = static_cast<uint64_t>(n) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The shift leaves 53 bits, as many as a double holds exactly. Dividing by 2^52 gives 0 up to
    // just below 2, and subtracting 1 centres the range on zero.
    return static_cast<double>(z >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

// Sines on the lines of a 1 Hz resolution, as the input of a response.
double excitation(int64_t n)
{
    // At 1 Hz resolution each of these frequencies falls exactly on a line, so its energy stays
    // there and the line index equals the frequency in Hz.
    const double t = static_cast<double>(n) / kUnitRate;
    return std::sin(2.0 * pi * 50.0 * t) + 0.5 * std::sin(2.0 * pi * 120.0 * t + 1.0)
        + 0.25 * std::sin(2.0 * pi * 300.0 * t + 2.0);
}

class CrossChannel : public testing::Test {
protected:
    void SetUp() override { resetInstrument(); }
    void TearDown() override { resetInstrument(); }
};

} // namespace

TEST_F(CrossChannel, FrequencyResponseOfAGainAndADelay)
{
    // Channel 2 is channel 1 twice as large and 32 raw samples late: |H| = 2, phase -360 f tau.
    constexpr int64_t delay = 32;
    struct Case {
        uint32_t resultType;
        double minimalCoherence;
    };
    for (const Case& c : { Case { k6200::FrespH1, 0.0 }, Case { k6200::FrespH2, 0.0 }, Case { k6200::FrespH3, 0.8 } }) {
        SCOPED_TRACE(c.resultType);
        // Set before the processor is initialised, and by each case for itself, so that no case
        // depends on the threshold of the one before.
        GlobalSettings::live().minimalCoherence = c.minimalCoherence;
        Measurement m(k6200::DataTypeFresp);
        // Two averages are the least that make coherence meaningful: from a single one it comes
        // out as 1 even for unrelated signals.
        const uint8_t averages = 2;
        m.params().setAverageCount(&averages);
        m.params().setFrespResultType(&c.resultType);
        m.rebind();
        Rig rig;
        rig.setSignal(0, excitation);
        // A little noise of the output's own keeps the lines between the sines incoherent.
        rig.setSignal(1, [](int64_t n) { return 2.0 * excitation(n - delay) + 0.01 * noiseAt(n); });
        rig.start(0);
        DataProcessorFresp fresp;
        ASSERT_TRUE(initAndStart(fresp, m, rig));
        rig.settle(2);
        ASSERT_TRUE(rig.runUntilComplete(fresp, 32));
        auto& buffer = m.as<k6200::DataBufferFresp>();
        // The lock stays held for the rest of the pass, so the values compared below belong to one
        // result.
        std::lock_guard lock(buffer);
        EXPECT_EQ(buffer.header.averages, 2);
        EXPECT_EQ(buffer.bandRate, 2048u);
        for (const auto& [line, amplitude] : { std::pair { 50, 1.0 }, std::pair { 120, 0.5 }, std::pair { 300, 0.25 } }) {
            SCOPED_TRACE(line);
            EXPECT_NEAR(buffer.amplitude[line], 2.0, 0.01);
            EXPECT_NEAR(buffer.coherence[line], 1.0, 1e-6);
            // The expected lag is added back and the rest compared with zero, which avoids trouble
            // at the 180 degree wrap. At 50 Hz the lag is 360 x 50 x 32 / 65536 = 8.8 degrees, at
            // 300 Hz 52.7.
            EXPECT_NEAR(normalizeAngle180(buffer.phase[line] + 360.0 * line * delay / kUnitRate), 0.0, 0.5);
            EXPECT_NEAR(std::hypot(buffer.real[line], buffer.imaginary[line]), 2.0, 0.01);
            // The averaged RMS spectra of both channels.
            EXPECT_NEAR(buffer.processorLines[0][line], amplitude / std::sqrt(2.0), amplitude * 0.01);
            EXPECT_NEAR(buffer.processorLines[1][line], 2.0 * amplitude / std::sqrt(2.0), amplitude * 0.02);
        }
        EXPECT_EQ(buffer.amplitude[0], 0.0);
        // Lines between the sines are incoherent: blanked below 0.8, after the largest magnitude
        // was taken.
        const double largest = *std::max_element(buffer.amplitude.begin(), buffer.amplitude.begin() + 801);
        if (c.minimalCoherence > 0.0) {
            EXPECT_LT(buffer.coherence[200], 0.8);
            EXPECT_EQ(buffer.amplitude[200], 0.0);
            EXPECT_EQ(buffer.real[200], 0.0);
            EXPECT_GE(buffer.maximum, largest);
        } else {
            EXPECT_EQ(buffer.maximum, largest);
        }
        // The three sine amplitudes add up to at most 1 + 0.5 + 0.25 = 1.75, which the peak of the
        // time block should nearly reach.
        EXPECT_NEAR(buffer.scales[0], 1.75, 0.1);
    }
}

// An echo appears in the cepstrum as a peak at its delay. The raw rate is 16 times 4096 per
// second, so 800 raw samples become entry 50.
TEST_F(CrossChannel, CepstrumFindsTheEcho)
{
    // Noise with an echo of half its amplitude 800 raw samples (50 samples at 4096/s) later.
    Measurement m(k6200::DataTypeCepstrum);
    const uint8_t averages = 4;
    const uint8_t overlap = 50;
    m.params().setAverageCount(&averages);
    m.params().setOverlap(&overlap);
    m.rebind();
    Rig rig;
    rig.setSignal(0, [](int64_t n) { return noiseAt(n) + 0.5 * noiseAt(n - 800); });
    rig.start(0);
    DataProcessorCeps ceps;
    ASSERT_TRUE(initAndStart(ceps, m, rig));
    rig.settle(2);
    int unfinished = 0;
    // The blocks are run one at a time to see whether results are already there before the average
    // is complete. The limit of 32 ends the loop if the processor does not finish.
    for (int block = 0; block < 32 && !ceps.isComplete(); ++block) {
        rig.runBlock({ &ceps });
        unfinished += !ceps.isComplete() && m.buffer->hasResult;
    }
    ASSERT_TRUE(ceps.isComplete());
    auto& buffer = m.as<k6200::DataBufferCeps>();
    EXPECT_EQ(buffer.header.averages, 4);
    EXPECT_GT(unfinished, 0);
    const uint32_t n = buffer.header.dataLength;
    EXPECT_EQ(n, 2048u);
    // The first 20 entries are skipped because those near zero describe the broad shape of the
    // spectrum and can outgrow the echo.
    const auto peak = std::max_element(buffer.values.begin() + 20, buffer.values.begin() + n);
    EXPECT_EQ(peak - buffer.values.begin(), 50);
    // The stored extremes cover the whole length, including the entries skipped in the search for
    // the echo.
    EXPECT_EQ(buffer.maximum, *std::max_element(buffer.values.begin(), buffer.values.begin() + n));
    EXPECT_EQ(buffer.minimum, *std::min_element(buffer.values.begin(), buffer.values.begin() + n));
}
