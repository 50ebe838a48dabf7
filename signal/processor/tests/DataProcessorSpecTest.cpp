/*
 * Feeds synthetic sines and one modulated carrier through the spectrum processors and checks the
 * numbers that end up in the result buffer. Each test sets the measurement's parameters, gives the
 * rig its signal, starts the rig and then the processor, and runs blocks before it reads the
 * buffer. The expected lines and block counts follow from the line spacing and the block length,
 * so a change of either moves the asserted values. Instrument state and live settings are global,
 * which is why the fixture resets them around each test.
 */
#include "core/buffer/DataBufferSpec.h"
#include "signal/fft/RealFft.h"
#include "signal/processor/DataProcessorSpec.h"
#include "signal/processor/tests/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace processor_testing;

namespace {

// 1/sqrt(2) turns a sine's peak into its RMS, 2.0 into 1.414. For that same sine the bare constant
// is also half the RMS.
constexpr double rootHalf = 0.7071067811865475;

// Resetting before and after keeps a sensor or live setting changed by one test, such as
// zeroEnvLines, out of the next one, even when an assertion ends the test early.
class Spectra : public testing::Test {
protected:
    void SetUp() override { resetInstrument(); }
    void TearDown() override { resetInstrument(); }

    // A 400-line spectrum up to fmax (4 Hz lines at 1600 Hz: blocks of 1024 samples at 4096/s).
    static void plain(Measurement& m, float fmax = 1600.0f, uint32_t lines = 400)
    {
        m.params().setLineCount(&lines);
        m.params().setBandFmax(&fmax);
        m.rebind();
    }

    // Takes the buffer's lock because the processor is already running when the window changes,
    // and gives it up on return, before the next block is run.
    static void setWindow(Measurement& m, uint32_t type)
    {
        std::lock_guard lock(*m.buffer);
        m.params().setWindowType(&type);
    }
};

} // namespace

TEST_F(Spectra, SineGivesItsLineHanningNeighboursAndPhases)
{
    Measurement m(k6200::DataTypeSpec);
    plain(m);
    Rig rig;
    rig.setSignal(0, sine(400.0, 2.0)); // line 100
    rig.start(0);
    DataProcessorSpec spectrum;
    ASSERT_TRUE(initAndStart(spectrum, m, rig));
    rig.settle(2);
    ASSERT_TRUE(rig.runUntilComplete(spectrum));

    auto& buffer = m.as<k6200::DataBufferSpec>();
    EXPECT_EQ(buffer.header.dataLength, 401u);
    EXPECT_EQ(buffer.workLength, 1024u) << "blocks of 1024 samples";
    EXPECT_EQ(buffer.amplitude[0], 0.0) << "line 0 is always 0";
    EXPECT_NEAR(buffer.amplitude[100], 2.0 * rootHalf, 0.02) << "the RMS of the sine";
    EXPECT_NEAR(buffer.amplitude[99], rootHalf, 0.01) << "the Hanning window's neighbours";
    EXPECT_NEAR(buffer.amplitude[101], rootHalf, 0.01);
    EXPECT_LT(buffer.amplitude[97], 0.01);
    EXPECT_EQ(buffer.maximum, buffer.amplitude[100]);
    EXPECT_NEAR(buffer.scale, 2.0, 0.03) << "the time peak";
    EXPECT_EQ(buffer.header.averages, 1);
    EXPECT_TRUE(buffer.hasResult);

    // A rectangular window from the next result on: the sine stays on its line alone.
    setWindow(m, k6200::WindowRectangular);
    // The first result left the spectrum complete, so one block is run explicitly before waiting
    // again; otherwise the old Hanning result could satisfy the wait.
    rig.runBlock({ &spectrum });
    ASSERT_TRUE(rig.runUntilComplete(spectrum));
    EXPECT_NEAR(buffer.amplitude[100], 2.0 * rootHalf, 0.02);
    EXPECT_LT(buffer.amplitude[99], 0.01);

    // The phases are those of the analysed block's lines, worked out only when the result is read.
    std::lock_guard lock(buffer);
    // Must be asked before getExportColumn2(), as reading that column is what works the phases
    // out.
    EXPECT_TRUE(buffer.phasesPending()) << "worked out before a read";
    const int length = static_cast<int>(buffer.workLength);
    RealFft fft;
    fft.setLength(length);
    // A real transform of N samples has N/2 + 1 complex values: 1024 samples give 513 pairs, which
    // is 1026 doubles.
    std::vector<double> transform(length + 2);
    fft.forward(buffer.work.data(), transform.data(), length);
    const double* phases = buffer.getExportColumn2();
    int compared = 0;
    for (uint32_t line = 1; line < buffer.header.dataLength; ++line) {
        const double re = transform[2 * line];
        const double im = transform[2 * line + 1];
        // Lines without signal hold rounding noise, whose angle is arbitrary, so they are left
        // out.
        if (std::hypot(re, im) > 1e-3) {
            EXPECT_NEAR(phases[line], std::atan2(im, re) * 180 / std::numbers::pi, 1e-6) << "line " << line;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 1) << "the sine's line alone";
}

TEST_F(Spectra, OverlapShortensFurtherAverages)
{
    // With four averages the totals are 2 + 3 * 1 = 5 blocks at 50 % overlap and 2 + 3 * 2 = 8
    // without it.
    struct Case {
        uint8_t overlap;
        int32_t triggerMode;
        int blocks;
    };
    // Blocks of 512 samples against 1024-sample spectra: the first average needs two blocks,
    // each further one two without overlap and one with 50 %; a re-arming trigger drops the overlap.
    const Case cases[] = {
        { 50, 0, 5 },
        { 0, 0, 8 },
        { 50, 4, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.overlap) << " % in trigger mode " << c.triggerMode);
        Measurement m(k6200::DataTypeSpec);
        const uint8_t averages = 4;
        m.params().setAverageCount(&averages);
        m.params().setOverlap(&c.overlap);
        plain(m, 25600.0f); // 65536/s: no decimation
        Rig rig(512);
        rig.setSignal(0, sine(6400.0, 1.0));
        std::vector<int64_t> marks;
        // A mark at the start of each rig block lets the re-arming trigger fire at once, so
        // waiting for a trigger adds no blocks to the count.
        for (int64_t n = 0; n < 64 * 512; n += 512) {
            marks.push_back(n);
        }
        rig.setTriggers(marks);
        rig.start(c.triggerMode);
        DataProcessorSpec spectrum;
        ASSERT_TRUE(initAndStart(spectrum, m, rig));
        int blocks = 0;
        while (!spectrum.isComplete() && blocks < 20) {
            rig.runBlock({ &spectrum });
            ++blocks;
        }
        EXPECT_EQ(blocks, c.blocks);
        EXPECT_EQ(m.buffer->header.averages, 4);
    }
}

TEST_F(Spectra, AveragesAreStoredUntilTheCountIsReached)
{
    Measurement m(k6200::DataTypeSpec);
    const uint8_t averages = 3;
    const uint32_t exponential = 2;
    m.params().setAverageCount(&averages);
    m.params().setSpectrumAveragingType(&exponential);
    plain(m);
    Rig rig;
    rig.setSignal(0, sine(400.0, 1.0));
    rig.start(0);
    DataProcessorSpec spectrum;
    ASSERT_TRUE(initAndStart(spectrum, m, rig));
    std::vector<int> stored;
    std::vector<bool> complete;
    // One block more than the three averages shows the restart: the stored count falls back to 1
    // and completion is withdrawn.
    for (int i = 0; i < 4; ++i) {
        rig.runBlock({ &spectrum });
        stored.push_back(m.buffer->header.averages);
        complete.push_back(spectrum.isComplete());
    }
    EXPECT_EQ(stored, (std::vector<int> { 1, 2, 3, 1 })) << "exponential averages like linear";
    EXPECT_EQ(complete, (std::vector<bool> { false, false, true, false })) << "then a new average begins";
}

// The zeroed lines are the run's setting: a change of the live settings after the run began
// reaches only the next run.
TEST_F(Spectra, EnvelopeSpectrumZeroesTheRunsLeadingLines)
{
    for (int32_t zeroLines : { 3, 5000 }) {
        SCOPED_TRACE(zeroLines);
        RunInputs inputs = RunInputs::current();
        inputs.settings.zeroEnvLines = zeroLines;
        // The run gets zeroLines through its own inputs while the live value is 0, so a processor
        // that read the live setting would fail the checks below.
        GlobalSettings::live().zeroEnvLines = 0;
        k6200::SensorAC accelerometer = *unit().acSensor(0);
        accelerometer.unit = k6200::Unit(k6200::UnitG);
        k6200::InstrumentState::instance().setAcSensor(0, accelerometer);
        Measurement m(k6200::DataTypeDemodSpec); // 1600 lines of 1 Hz, in g
        Rig rig;
        // An 8 kHz carrier modulated at 100 Hz.
        rig.setSignal(0, [](int64_t n) {
            const double t = static_cast<double>(n) / kUnitRate;
            return (1.0 + 0.5 * std::sin(2.0 * std::numbers::pi * 100.0 * t)) * std::sin(2.0 * std::numbers::pi * 8000.0 * t);
        });
        rig.start(0);
        DataProcessorSpec spectrum;
        ASSERT_TRUE(initAndStart(spectrum, m, rig, inputs));
        rig.settle(2);
        ASSERT_TRUE(rig.runUntilComplete(spectrum, 16));
        auto& buffer = m.as<k6200::DataBufferSpec>();
        const uint32_t zeroed = std::min<uint32_t>(zeroLines, 1601);
        for (uint32_t line = 0; line < zeroed; ++line) {
            EXPECT_EQ(buffer.amplitude[line], 0.0) << line;
        }
        if (zeroed < 1601) {
            EXPECT_GT(buffer.amplitude[100], 0.1) << "the 100 Hz modulation";
        }
    }
}

TEST_F(Spectra, WeightingDividesByTheLineFrequency)
{
    Measurement m(k6200::DataTypeSpec);
    plain(m);
    {
        auto& buffer = m.as<k6200::DataBufferSpec>();
        buffer.zoom = 1;
        buffer.zoomDivisor = 1000.0;
    }
    Rig rig;
    rig.setSignal(0, sine(400.0, 2.0));
    rig.start(0);
    DataProcessorSpec spectrum;
    ASSERT_TRUE(initAndStart(spectrum, m, rig));
    rig.settle(2);
    ASSERT_TRUE(rig.runUntilComplete(spectrum));
    const auto& buffer = m.as<k6200::DataBufferSpec>();
    EXPECT_NEAR(buffer.amplitude[100], 2.0 * rootHalf * 1000.0 / (2.0 * std::numbers::pi * 400.0), 0.01);
    EXPECT_EQ(buffer.amplitude[0], 0.0);
    EXPECT_TRUE(std::isfinite(buffer.maximum));
}

TEST_F(Spectra, PretriggerAndResultsAfterTheTrigger)
{
    Measurement m(k6200::DataTypeSpec);
    plain(m, 25600.0f);
    Rig rig(512);
    rig.setSignal(0, sine(6400.0, 1.0));
    rig.setTriggers({ 3000 });
    rig.start(4, 25);
    DataProcessorSpec spectrum;
    ASSERT_TRUE(initAndStart(spectrum, m, rig));
    EXPECT_EQ(spectrum.resultHeader().triggerPosition, 256);
    // Five blocks end at sample 2559, short of the trigger at 3000; seven end at 3583, when the
    // 1024-sample block begun at 2744 still lacks 184 samples.
    rig.runBlocks({ &spectrum }, 5);
    EXPECT_FALSE(m.buffer->hasResult) << "nothing before the trigger";
    // The trigger at 3000 with 256 samples of history: the block ends at 3000 + 767, in the
    // eighth block of 512.
    rig.runBlocks({ &spectrum }, 2);
    EXPECT_FALSE(m.buffer->hasResult);
    rig.runBlock({ &spectrum });
    EXPECT_TRUE(m.buffer->hasResult);
    EXPECT_EQ(m.buffer->header.triggerPosition, 256);
}

TEST_F(Spectra, ZoomCentresTheBandOnTheMiddleLine)
{
    Measurement m(k6200::DataTypeSpec);
    const uint8_t zoom = 1;
    const uint32_t lines = 400;
    const float span = 400.0f; // 1 Hz lines
    const float centre = 3000.0f;
    m.params().setZoomFlag(&zoom);
    m.params().setLineCount(&lines);
    m.params().setBandFmax(&span);
    m.params().setZoomCenterField(&centre);
    m.rebind();
    ASSERT_EQ(m.params().getDataLength(), 401);
    Rig rig;
    rig.setSignal(0, sine(m.params().getZoomCenter(), 2.0));
    rig.start(0);
    DataProcessorSpecZoom zoomed;
    ASSERT_TRUE(initAndStart(zoomed, m, rig));
    rig.settle(2);
    ASSERT_TRUE(rig.runUntilComplete(zoomed, 64));
    const auto& buffer = m.as<k6200::DataBufferSpec>();
    const auto peak = std::max_element(buffer.amplitude.begin(), buffer.amplitude.begin() + 401);
    EXPECT_EQ(peak - buffer.amplitude.begin(), 200) << "the centre on line 200";
    EXPECT_NEAR(*peak, 2.0 * rootHalf, 0.05);
    EXPECT_DOUBLE_EQ(buffer.header.xStart, m.params().getZoomStart());
    // Here the scale is a fixed 1, unlike in the plain spectrum, where it is the time peak.
    EXPECT_EQ(buffer.scale, 1.0);
}
