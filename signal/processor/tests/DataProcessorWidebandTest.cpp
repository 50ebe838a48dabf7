/*
 * Checks the overall value processors against values that can be worked out by hand for a sine,
 * and against themselves when fed in runs or sample by sample. The tests set detector, band and
 * sample count in the definition, rebind it, start the rig and then the processor, and read the
 * single value and its header from the measurement's buffer. Sample counts are in measurement
 * samples, which the band's upper limit may make slower than the unit's 65536/s. For the trigger
 * controlled processor the same parameter counts trigger intervals instead.
 */
#include "core/buffer/DataBufferStatic.h"
#include "core/result/ResultStatus.h"
#include "core/units/UnitConversion.h"
#include "core/util/NoValue.h"
#include "platform/FsPath.h"
#include "signal/processor/DataProcessorWideband.h"
#include "signal/processor/tests/ProcessorFixture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <numbers>

using namespace processor_testing;

namespace {

// Tests change the machine class and the trigger in the instrument state, so it is reset on both
// sides of each test.
class OverallValues : public testing::Test {
protected:
    void SetUp() override { resetInstrument(); }
    void TearDown() override { resetInstrument(); }

    // An overall value up to 25600 Hz (sampled at the unit's rate) over whole seconds.
    static void wideBand(Measurement& m, uint32_t detector, uint32_t samples = 65536)
    {
        const float fmax = 25600.0f;
        m.params().setBandFmax(&fmax);
        m.params().setDetectType(&detector);
        m.params().setSampleCount(&samples);
        m.rebind();
    }

    static double value(Measurement& m) { return m.as<k6200::DataBufferStatic>().value; }
};

} // namespace

TEST_F(OverallValues, EachDetectorOfAOneKilohertzSine)
{
    struct Case {
        uint32_t detector;
        double expected;
    };
    const double root2 = std::sqrt(2.0);
    // For a sine of amplitude 1 the mean square is 1/2 and the mean fourth power 3/8. Crest is 1 /
    // (1 / root2) = root2, kurtosis is (3/8) / (1/2)^2 = 1.5, and the mean of the rectified sine
    // is 2 / pi, about 0.637.
    const Case cases[] = {
        { k6200::DetectorRms, 1.0 / root2 },
        { k6200::DetectorPeak, 1.0 },
        { k6200::DetectorPeakPeak, 2.0 },
        { k6200::DetectorCrest, root2 },
        { k6200::DetectorKurtosis, 1.5 },
        { k6200::DetectorAverage, 2.0 / std::numbers::pi },
        { k6200::DetectorScaledPeak, 1.0 },
        { k6200::DetectorScaledPeakPeak, 2.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detector);
        Measurement m(k6200::DataTypeWideband);
        wideBand(m, c.detector);
        Rig rig;
        rig.setSignal(0, sine(1000.0, 1.0));
        rig.start(0);
        DataProcessorWideband overall;
        ASSERT_TRUE(initAndStart(overall, m, rig));
        rig.settle(2);
        ASSERT_TRUE(rig.runUntilComplete(overall, 8));
        EXPECT_NEAR(value(m), c.expected, c.expected * 0.005);
        EXPECT_EQ(m.buffer->header.averages, 1);
        // The two ratios report no values in valueCount(), although the buffer does hold their
        // result.
        EXPECT_EQ(overall.valueCount(), c.detector == k6200::DetectorCrest || c.detector == k6200::DetectorKurtosis ? 0u : 1u);
    }
}

TEST_F(OverallValues, RatiosOfSilenceAreAbsent)
{
    // Both detectors divide by a power of the RMS, which is zero without a signal. The result has
    // to be the no-value mark, not zero or infinity.
    for (uint32_t detector : { k6200::DetectorCrest, k6200::DetectorKurtosis }) {
        SCOPED_TRACE(detector);
        Measurement m(k6200::DataTypeWideband);
        wideBand(m, detector, 4096);
        Rig rig(4096);
        rig.start(0);
        DataProcessorWideband overall;
        ASSERT_TRUE(initAndStart(overall, m, rig));
        ASSERT_TRUE(rig.runUntilComplete(overall, 4));
        EXPECT_TRUE(isNoValue(value(m)));
    }
}

TEST_F(OverallValues, MeasurementSamplesCountAtTheMeasurementRate)
{
    Measurement m(k6200::DataTypeWideband); // 10 to 1000 Hz: sampled at 4096/s on a 65536/s unit
    const uint32_t samples = 1024;
    m.params().setSampleCount(&samples);
    m.rebind();
    Rig rig(4096);
    rig.setSignal(0, sine(160.0, 1.0));
    rig.start(0);
    DataProcessorWideband overall;
    ASSERT_TRUE(initAndStart(overall, m, rig));
    std::vector<uint32_t> counts;
    for (int i = 0; i < 4; ++i) {
        rig.runBlock({ &overall });
        // A block of 4096 unit samples adds 4096 / 16 = 256. The fourth reaches 1024, which stores
        // the value and sets the count back to 0.
        counts.push_back(overall.sampleCount());
    }
    // 16 unit samples per measurement sample: 16 x 1024 unit samples make the value.
    EXPECT_EQ(counts, (std::vector<uint32_t> { 256, 512, 768, 0 }));
    EXPECT_TRUE(overall.isComplete());
}

TEST_F(OverallValues, RunsGiveExactlyTheValuesOfSampleBySample)
{
    struct Case {
        const char* name;
        float fmax; // 0: the definition's 1000 Hz, sampled below the unit's rate
        uint32_t detector;
        uint32_t samples;
        uint8_t averages;
        int32_t triggerMode;
        int32_t pretrigger;
    };
    // Results that end inside blocks, across blocks, with pre-trigger history and delay.
    const Case cases[] = {
        { "free run", 25600.0f, k6200::DetectorRms, 4096, 4, 0, 0 },
        { "measurement rate", 0.0f, k6200::DetectorPeakPeak, 256, 3, 0, 0 },
        { "pre-trigger", 25600.0f, k6200::DetectorPeak, 2048, 3, 3, 25 },
        { "delay", 25600.0f, k6200::DetectorKurtosis, 1024, 2, 3, -10 },
        { "pre-trigger at the measurement rate", 0.0f, k6200::DetectorRms, 128, 2, 3, 50 },
    };
    // Not a tone: sums of squares and fourth powers that depend on the order of every addition.
    const Signal signal = [](int64_t n) {
        // The product is taken unsigned, where overflow wraps by definition, so both passes get
        // the same value for the same n.
        return 3.0 * std::sin(0.37 * static_cast<double>(n)) + 0.5 * std::sin(0.0123 * static_cast<double>(n))
            + static_cast<double>((static_cast<uint64_t>(n) * 2654435761u) % 1000u) / 997.0;
    };
    // What a block leaves behind, compared as a whole. The value is kept as its bit pattern, so a
    // difference in the last digit counts, and a NaN would still equal itself.
    struct Seen {
        uint64_t value;
        uint32_t averages;
        uint32_t status;
        uint32_t zone;
        uint32_t samples;
        bool done;
        bool operator==(const Seen&) const = default;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Indexed by the bool: seen[0] holds the pass in runs, seen[1] the pass sample by sample.
        std::vector<Seen> seen[2];
        for (const bool perSample : { true, false }) {
            Measurement m(k6200::DataTypeWideband);
            if (c.fmax > 0.0f) {
                m.params().setBandFmax(&c.fmax);
            }
            m.params().setDetectType(&c.detector);
            m.params().setSampleCount(&c.samples);
            m.params().setAverageCount(&c.averages);
            m.rebind();
            Rig rig(1536);
            rig.perSample = perSample;
            rig.setSignal(0, signal);
            // The marks at 5000 and 5001 are one sample apart, so the second arrives while the
            // first is still being served.
            rig.setTriggers({ 700, 5000, 5001, 9000, 14000, 20480, 26000, 31000, 37000, 41000 });
            rig.start(c.triggerMode, c.pretrigger);
            DataProcessorWideband overall;
            ASSERT_TRUE(initAndStart(overall, m, rig));
            // Without this the two passes could take the same path, and their agreement would
            // prove nothing.
            ASSERT_TRUE(overall.takesRuns());
            for (int block = 0; block < 32; ++block) {
                rig.runBlock({ &overall });
                const ResultHeader& header = m.buffer->header;
                seen[perSample].push_back({ std::bit_cast<uint64_t>(value(m)), header.averages, header.status,
                    header.isoZone, overall.sampleCount(), overall.isDone() });
            }
        }
        // Guards against two passes that agree only because nothing happened. Starting at the
        // second element makes &now - 1 valid, since a vector is contiguous and the lambda gets
        // the element itself by reference.
        const auto changes = std::count_if(seen[0].begin() + 1, seen[0].end(),
            [&](const Seen& now) { return now.value != (&now - 1)->value; });
        EXPECT_GE(changes, 2) << "several results";
        for (size_t block = 0; block < seen[0].size(); ++block) {
            EXPECT_TRUE(seen[0][block] == seen[1][block]) << "block " << block;
        }
    }
}

TEST_F(OverallValues, AveragesGradeAndExportTheValue)
{
    k6200::InstrumentState::instance().setMachineClass(0, k6200::IsoMachineClass { 1, 0 });
    // Declared before the processor, so the directory is removed only after the processor is gone.
    testing_support::TempDir temp;
    Measurement m(k6200::DataTypeWideband); // RMS, 10 to 1000 Hz, mm/s
    const uint8_t averages = 3;
    const uint32_t samples = 1024; // one block of the rig per value
    m.params().setAverageCount(&averages);
    m.params().setSampleCount(&samples);
    m.rebind();
    Rig rig;
    // RMS 5 mm/s: zone 3 of group 1 on a rigid foundation (above 4.5).
    rig.setSignal(0, sine(160.0, 5.0 * std::sqrt(2.0)));
    rig.start(0);
    DataProcessorWideband overall;
    ASSERT_TRUE(initAndStart(overall, m, rig));
    ASSERT_TRUE(overall.exportsValueFile());
    ASSERT_TRUE(overall.openValueFile(platform::widePath(temp.path())));
    rig.settle(2);
    std::vector<int> stored;
    for (int i = 0; i < 3; ++i) {
        rig.runBlock({ &overall });
        stored.push_back(m.buffer->header.averages);
        if (i < 2) {
            // Opening may already create an empty file, so only content counts. exists() has to
            // come first because file_size() throws for a missing file.
            EXPECT_FALSE(std::filesystem::exists(temp.path() / "00007.txt") && std::filesystem::file_size(temp.path() / "00007.txt") > 0)
                << "only a finished average goes to the value file";
        }
    }
    EXPECT_EQ(stored, (std::vector<int> { 1, 2, 3 }));
    EXPECT_TRUE(overall.isComplete());
    EXPECT_NEAR(value(m), 5.0, 0.05);
    const ResultHeader& header = m.buffer->header;
    EXPECT_EQ(header.isoMachineClass, k6200::IsoMachineClass({ 1, 0 }).pack());
    EXPECT_EQ(header.isoZone, 3u);
    EXPECT_FLOAT_EQ(header.isoZoneLimit, 4.5f);
    // The processor is still alive here, so the value must have reached the file by the time the
    // average is complete, not just when the processor is destroyed.
    std::ifstream file(temp.path() / "00007.txt");
    double written = 0.0;
    file >> written;
    EXPECT_NEAR(written, value(m), 1e-5 * value(m));
}

TEST_F(OverallValues, TriggerControlledValueOverItsIntervals)
{
    unit().workingTrigger.triggerSource = 4;
    Measurement m(k6200::DataTypeWideband);
    const uint8_t on = 1;
    const uint32_t triggers = 4;
    m.params().setTriggerControlFlag(&on);
    m.params().setSampleCount(&triggers);
    m.rebind();
    Rig rig;
    // 128 Hz: one period per 512 unit samples, a mark at the start of every period.
    rig.setSignal(0, sine(128.0, 3.0));
    std::vector<int64_t> marks;
    // The marks begin where the two settling blocks end. Four intervals are 2048 unit samples, or
    // 128 measurement samples, and cover four whole periods, so the RMS is 3 / root2, about 2.121,
    // wherever among the marks the value starts.
    for (int64_t n = 2 * 16384; n < 8 * 16384; n += 512) {
        marks.push_back(n);
    }
    rig.setTriggers(marks);
    rig.start(4);
    DataProcessorWidebandSpeedControled overall;
    ASSERT_TRUE(initAndStart(overall, m, rig));
    rig.settle(2);
    ASSERT_TRUE(rig.runUntilComplete(overall, 4));
    EXPECT_NEAR(value(m), 3.0 / std::sqrt(2.0), 0.02);
    EXPECT_EQ(m.buffer->header.status, 0u);
}

TEST_F(OverallValues, TriggerControlledValueTooSlowIsEmpty)
{
    unit().workingTrigger.triggerSource = 4;
    Measurement m(k6200::DataTypeWideband);
    const uint8_t on = 1;
    const uint32_t triggers = 2;
    const float fmax = 400.0f; // 1024/s: a budget of 2 x 2048 measurement samples
    m.params().setTriggerControlFlag(&on);
    m.params().setSampleCount(&triggers);
    m.params().setBandFmax(&fmax);
    m.rebind();
    Rig rig;
    // The tone is present, so the missing value comes from the missing marks and not from silence.
    rig.setSignal(0, sine(128.0, 3.0));
    rig.setTriggers({ 1000 });
    rig.start(4);
    DataProcessorWidebandSpeedControled overall;
    ASSERT_TRUE(initAndStart(overall, m, rig));
    ASSERT_TRUE(rig.runUntilComplete(overall, 64));
    EXPECT_TRUE(hasLowSpeed(m.buffer->header.status));
    EXPECT_TRUE(isNoValue(value(m)));
    // Counted from the mark at 1000, the 262144 unit samples end at 263144. That lies past 16
    // blocks (262144), hence in the seventeenth.
    EXPECT_EQ(rig.samplesRun(), 17 * 16384) << "64 unit samples for each of the 4096 measurement samples";
}
