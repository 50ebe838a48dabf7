/*
 * Sines of known amplitude are played through a simulated instrument, and the octave-band spectrum
 * and the sound level computed from them are checked against hand-worked values. A typical test
 * edits a measurement's parameters and rebinds it, gives the rig a signal and starts it, starts
 * the processor, lets the rig settle, and then runs blocks until the processor reports completion.
 * The last two tests step block by block instead, to see when results appear and to show that
 * processing in runs gives bit for bit what sample-by-sample processing gives. The instrument
 * state is shared by the whole process, so it is reset around every test.
 */
#include "core/buffer/DataBufferOctave.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/measure/OctaveBandCentres.h"
#include "signal/processor/DataProcessorOctave.h"
#include "signal/processor/tests/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <vector>

using namespace processor_testing;

namespace {

class OctaveKinds : public testing::Test {
protected:
    // A microphone in Pa: the levels are in the measurements' default unit.
    void SetUp() override
    {
        // The reset comes first, so that the sensor copied next is the default one and only its
        // unit differs.
        resetInstrument();
        k6200::SensorAC microphone = *unit().acSensor(0);
        microphone.unit = k6200::Unit(k6200::UnitPascal);
        k6200::InstrumentState::instance().setAcSensor(0, microphone);
    }
    void TearDown() override { resetInstrument(); }

    static void octaveSettings(Measurement& m, uint32_t resolution, uint32_t range, uint32_t weighting, uint8_t averages = 1,
        uint32_t averaging = 0)
    {
        // The parameters are edited in place through the typed pointer. The rebind has to come
        // last, after all five fields are set, and before a processor is started on the
        // measurement.
        auto* record = m.params().params<k6200::OctaveParams>();
        record->resolution = resolution;
        record->frequencyRange = range;
        record->weighting = weighting;
        record->averageCount = averages;
        record->spectrumAveraging = averaging;
        m.rebind();
    }

    // The A curve in dB, written out from its definition.
    static double aWeighting(double f)
    {
        const double f2 = f * f;
        // The constants are the squares of the curve's corner frequencies: 20.6, 107.7, 737.9 and
        // 12200 Hz. At 125 Hz, ra comes to about 0.123, which is -18.2 dB.
        const double ra = 1.4884e8 * f2 * f2 / ((f2 + 424.36) * std::sqrt((f2 + 11599.29) * (f2 + 544496.41)) * (f2 + 1.4884e8));
        // The 2 dB offset brings the curve to about 0 dB at 1 kHz. For 125 Hz the result is about
        // -16.2 dB.
        return 20.0 * std::log10(ra) + 2.0;
    }
};

} // namespace

TEST_F(OctaveKinds, ThirdOctaveBandLevelOfASine)
{
    Measurement m(k6200::DataTypeOctaveSpectrum);
    octaveSettings(m, 1, 0, 0);
    // 33 third-octave bands span eleven octaves. The arrays and indices below rely on this length.
    ASSERT_EQ(m.params().getDataLength(), 33);
    Rig rig;
    rig.setSignal(0, sine(1000.0, 2.0));
    rig.start(0);
    DataProcessorOctave octave;
    ASSERT_TRUE(initAndStart(octave, m, rig));
    rig.settle(3);
    ASSERT_TRUE(rig.runUntilComplete(octave, 2));

    double centres[33] = {};
    octaveBandFrequencies(65536, 3, centres, 33);
    const int band = 19;
    // Checks that index 19 really is the 1 kHz band before the levels are read by that index.
    ASSERT_NEAR(centres[band], 1000.0, 0.5);
    const auto& buffer = m.as<k6200::DataBufferOctave>();
    // A peak of 2 Pa is an RMS of 2 / 1.414 = 1.414 Pa.
    EXPECT_NEAR(buffer.bands[band], 2.0 / std::sqrt(2.0), 0.03) << "the band's RMS";
    // With three bands to the octave, three indices down is 500 Hz and three up is 2 kHz. Both
    // must hold almost nothing of the tone.
    EXPECT_LT(buffer.bands[band - 3], 0.05) << "an octave below";
    EXPECT_LT(buffer.bands[band + 3], 0.05) << "an octave above";
    EXPECT_GE(buffer.overall[0], buffer.bands[band]);
    EXPECT_NEAR(buffer.overall[0], 2.0 / std::sqrt(2.0), 0.1);
    EXPECT_EQ(buffer.overall[1], 0.0) << "no weighting";
    // With no weighting the third overall value repeats the first exactly, so equality is tested
    // without a tolerance.
    EXPECT_EQ(buffer.overall[2], buffer.overall[0]);
    EXPECT_EQ(buffer.header.averages, 1);
}

TEST_F(OctaveKinds, WeightedSoundLevel)
{
    double levels[2] = {};
    // The weighting is also the index into levels: 0 is the unweighted run and 1 the A-weighted
    // one. Each pass builds its own measurement, rig and processor, so no filter state carries
    // over.
    for (uint32_t weighting : { 0u, 1u }) {
        SCOPED_TRACE(weighting);
        Measurement m(k6200::DataTypeSoundLevel);
        octaveSettings(m, 0, 0, weighting);
        Rig rig;
        rig.setSignal(0, sine(125.0, 1.0));
        rig.start(0);
        DataProcessorLevel level;
        ASSERT_TRUE(initAndStart(level, m, rig));
        rig.settle(3);
        ASSERT_TRUE(rig.runUntilComplete(level, 8));
        levels[weighting] = m.as<k6200::DataBufferStatic>().value;
    }
    EXPECT_NEAR(levels[0], 1.0 / std::sqrt(2.0), 0.03);
    // The ratio of the two runs cancels the tone's amplitude and leaves the weighting alone: about
    // -16.2 dB at 125 Hz, or a level of roughly 0.155 times the unweighted one.
    EXPECT_NEAR(20.0 * std::log10(levels[1] / levels[0]), aWeighting(125.0), 0.3);
}

TEST_F(OctaveKinds, LowRangeSpectrumHasNoWeighting)
{
    Measurement m(k6200::DataTypeOctaveSpectrum);
    // Weighting is asked for here together with the low range, and the range must win.
    octaveSettings(m, 0, 1, 1);
    Rig rig;
    rig.setSignal(0, sine(125.0, 1.0));
    rig.start(0);
    DataProcessorOctave octave;
    ASSERT_TRUE(initAndStart(octave, m, rig));
    rig.settle(2);
    ASSERT_TRUE(rig.runUntilComplete(octave, 8));
    const auto& buffer = m.as<k6200::DataBufferOctave>();
    // The tone's RMS is about 0.71, so this shows that a signal was measured and that the zero
    // below is not just an empty result.
    EXPECT_GT(buffer.overall[0], 0.5);
    EXPECT_EQ(buffer.overall[1], 0.0);
}

TEST_F(OctaveKinds, ReadoutsAndAveragingStages)
{
    struct Case {
        const char* name;
        uint8_t averages;
        uint32_t averaging;
        // What is expected after each block: the number of averages in the stored result, or 0
        // while there is none. Its length also sets how many blocks are run.
        std::vector<int> stored;
        bool finishes;
    };
    // A sound level takes four readouts of 16384-sample bank blocks per value (64 samples of
    // the lowest octave); exponential averaging stores every average and never finishes.
    const Case cases[] = {
        { "single", 1, 0, { 0, 0, 0, 1 }, true },
        { "exponential", 2, 2, { 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Measurement m(k6200::DataTypeSoundLevel);
        octaveSettings(m, 0, 0, 0, c.averages, c.averaging);
        Rig rig;
        rig.setSignal(0, sine(1000.0, 1.0));
        rig.start(0);
        DataProcessorLevel level;
        ASSERT_TRUE(initAndStart(level, m, rig));
        std::vector<int> stored;
        bool finished = false;
        for (size_t i = 0; i < c.stored.size(); ++i) {
            rig.runBlock({ &level });
            // In the exponential case the third value falls due at block 12, yet the count stays
            // at the configured 2.
            stored.push_back(m.buffer->hasResult ? m.buffer->header.averages : 0);
            // Completion is remembered from any block, so a processor that reported it only
            // briefly would still be caught.
            finished = finished || level.isComplete();
        }
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(finished, c.finishes);
    }
}

TEST_F(OctaveKinds, RunsGiveExactlyTheResultsOfSampleBySample)
{
    struct Case {
        const char* name;
        k6200::DataType type;
        uint32_t resolution;
        uint8_t averages;
        uint32_t averaging;
        uint32_t blockLength; // of the rig: a bank block spans several of them or one
        int32_t triggerMode;
        int32_t pretrigger;
    };
    // Gates that open inside blocks, on a block's last position and after a delay.
    const Case cases[] = {
        { "free-running spectrum", k6200::DataTypeOctaveSpectrum, 1, 2, 0, 4096, 0, 0 },
        { "triggered spectrum", k6200::DataTypeOctaveSpectrum, 1, 1, 0, 4096, 3, 0 },
        { "delayed level", k6200::DataTypeSoundLevel, 0, 2, 0, 16384, 3, -10 },
        { "exponential level in short blocks", k6200::DataTypeSoundLevel, 0, 2, 2, 1024, 3, 0 },
    };
    // Two sines plus a repeatable pseudo-random part between 0 and 0.25. It depends on the sample
    // number alone, so both passes see identical input.
    const Signal signal = [](int64_t n) {
        return 0.8 * std::sin(0.11 * static_cast<double>(n)) + 0.3 * std::sin(0.0021 * static_cast<double>(n))
            + static_cast<double>((static_cast<uint64_t>(n) * 2654435761u) % 1000u) / 4000.0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Indexed by perSample: seen[0] holds the pass in runs, seen[1] the pass sample by sample.
        std::vector<std::vector<uint64_t>> seen[2];
        for (const bool perSample : { true, false }) {
            Measurement m(c.type);
            octaveSettings(m, c.resolution, 0, 0, c.averages, c.averaging);
            Rig rig(c.blockLength);
            rig.perSample = perSample;
            rig.setSignal(0, signal);
            // 4095 and 8191 are the last positions of 4096-sample blocks, and 65535 is the last
            // position of a block at each length used here. The others fall inside blocks.
            rig.setTriggers({ 700, 4095, 4096 + 4095, 30000, 65535, 90001, 150000, 200000, 250000, 300000 });
            rig.start(c.triggerMode, c.pretrigger);
            std::unique_ptr<DataProcessorOctaveBands> processor;
            if (c.type == k6200::DataTypeSoundLevel) {
                processor = std::make_unique<DataProcessorLevel>();
            } else {
                processor = std::make_unique<DataProcessorOctave>();
            }
            ASSERT_TRUE(initAndStart(*processor, m, rig));
            // Without support for runs, the comparison would say nothing about them.
            ASSERT_TRUE(processor->takesRuns());
            // The division rounds down: 97 blocks of 4096, 24 of 16384 or 390 of 1024. Each covers
            // the last trigger at 300000.
            for (uint32_t block = 0; block < 400000 / c.blockLength; ++block) {
                rig.runBlock({ processor.get() });
                const ResultHeader& header = m.buffer->header;
                std::vector<uint64_t> now { header.averages, header.status, m.buffer->hasResult,
                    processor->isDone(), processor->sampleCount() };
                if (c.type == k6200::DataTypeSoundLevel) {
                    // Values are kept as bit patterns, so the smallest rounding difference counts,
                    // and a NaN equals itself when its bits match.
                    now.push_back(std::bit_cast<uint64_t>(m.as<k6200::DataBufferStatic>().value));
                } else {
                    const auto& octave = m.as<k6200::DataBufferOctave>();
                    // Only the bands in use are compared, not the rest of the array.
                    for (int i = 0; i < m.params().getDataLength(); ++i) {
                        now.push_back(std::bit_cast<uint64_t>(octave.bands[i]));
                    }
                    for (uint32_t i = 0; i < k6200::DataBufferOctave::overallCount; ++i) {
                        now.push_back(std::bit_cast<uint64_t>(octave.overall[i]));
                    }
                }
                seen[perSample].push_back(std::move(now));
            }
        }
        // Counts the blocks whose snapshot differs from the one before. Starting at the second
        // element keeps the step back inside the vector. Without this check, two passes that
        // produced nothing would compare as equal.
        const auto changes = std::count_if(seen[0].begin() + 1, seen[0].end(),
            [&](const auto& now) { return now != *(&now - 1); });
        EXPECT_GE(changes, 3) << "several readouts and results";
        for (size_t block = 0; block < seen[0].size(); ++block) {
            EXPECT_TRUE(seen[0][block] == seen[1][block]) << "block " << block;
        }
    }
}
