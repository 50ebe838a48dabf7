/*
 * Feeds the two time waveform processors synthetic signals and checks the stored record: length,
 * extremes, average count, status and tacho flags. Where a test changes the definition it rebinds
 * it first, then starts the rig with its signals and marks, and only then initialises the
 * processor and runs blocks. Results are read from the measurement's buffer. The plain processor
 * takes a fixed number of samples, while the trigger controlled one takes the stretch between
 * marks, so its length follows their spacing.
 */
#include "core/buffer/DataBufferTime.h"
#include "core/result/ResultStatus.h"
#include "signal/detect/VectorStatistics.h"
#include "signal/processor/DataProcessorTime.h"
#include "signal/processor/tests/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace processor_testing;

namespace {

// The instrument state outlives a single test, and some tests here change its working trigger.
// TearDown also runs when an ASSERT leaves the test early, so the change cannot leak into the next
// one.
class Waveforms : public testing::Test {
protected:
    void SetUp() override { resetInstrument(); }
    void TearDown() override { resetInstrument(); }
};

// Zero counts as positive, so a tone passing through an exact zero gives one change, not two. With
// n of 0 or 1 the result is 0.
int signChanges(const double* x, uint32_t n)
{
    int changes = 0;
    for (uint32_t i = 1; i < n; ++i) {
        changes += (x[i - 1] < 0.0) != (x[i] < 0.0);
    }
    return changes;
}

double largestMagnitude(const k6200::DataBufferTime& buffer)
{
    return std::max(std::abs(buffer.minimum), std::abs(buffer.maximum));
}

} // namespace

TEST_F(Waveforms, SineKeepsAmplitudeFrequencyAndTachoMarks)
{
    Measurement m(k6200::DataTypeTime); // 10 to 1000 Hz at 4096/s, 4096 samples
    Rig rig;
    rig.setSignal(0, sine(200.0, 3.0));
    std::vector<int64_t> pulses;
    // 65536 / 6553 is about 10, so a one-second record holds ten pulses, give or take one
    // depending on where it starts.
    for (int64_t n = 0; n < 20 * 16384; n += 6553) {
        pulses.push_back(n);
    }
    rig.setPulses(pulses);
    rig.start(0);
    DataProcessorTime waveform;
    ASSERT_TRUE(initAndStart(waveform, m, rig));
    rig.settle(2);
    ASSERT_TRUE(rig.runUntilComplete(waveform));

    const auto& buffer = m.as<k6200::DataBufferTime>();
    ASSERT_EQ(buffer.header.dataLength, 4096u);
    EXPECT_NEAR(buffer.maximum, 3.0, 0.06);
    EXPECT_NEAR(buffer.minimum, -3.0, 0.06);
    EXPECT_NEAR(rms(buffer.samples.data(), 4096), 3.0 / std::sqrt(2.0), 0.04);
    EXPECT_NEAR(signChanges(buffer.samples.data(), 4096), 400, 2) << "200 periods in one second";
    const auto marks = std::count(buffer.flags.begin(), buffer.flags.begin() + 4096, 1);
    EXPECT_NEAR(static_cast<double>(marks), 10.0, 1.0) << "a pulse every 0.1 s";
}

TEST_F(Waveforms, SynchronousAverageOfTriggeredBlocks)
{
    unit().workingTrigger.triggerSource = 4;
    Measurement m(k6200::DataTypeTime);
    const float fmax = 25600.0f; // 65536/s: no decimation
    const uint32_t samples = 1024;
    const uint8_t averages = 4;
    m.params().setBandFmax(&fmax);
    m.params().setSampleCount(&samples);
    m.params().setAverageCount(&averages);
    m.rebind();
    Rig rig(4096);
    // 512 Hz: successive triggers half a period apart, so the blocks alternate in sign.
    rig.setSignal(0, sine(512.0, 2.0));
    std::vector<int64_t> marks;
    for (int k = 0; k < 4; ++k) {
        // A period of 512 Hz is 128 samples, so the step of 8256 samples is 64.5 periods. It is
        // also longer than a rig block of 4096, so two averages cannot finish in the same block
        // and escape the loop below.
        marks.push_back(20000 + k * (64 + 128 * 64));
    }
    rig.setTriggers(marks);
    rig.start(4, 10);
    DataProcessorTime waveform;
    ASSERT_TRUE(initAndStart(waveform, m, rig));
    EXPECT_EQ(waveform.resultHeader().triggerPosition, 102);

    const auto& buffer = m.as<k6200::DataBufferTime>();
    std::vector<int> done;
    std::vector<double> peaks;
    for (int block = 0; block < 16 && !waveform.isComplete(); ++block) {
        const uint8_t before = buffer.header.averages;
        const bool had = buffer.hasResult;
        rig.runBlock({ &waveform });
        // The first result shows in hasResult, later ones in a changed average count.
        if (buffer.hasResult && (!had || buffer.header.averages != before)) {
            done.push_back(buffer.header.averages);
            peaks.push_back(largestMagnitude(buffer));
        }
    }
    ASSERT_TRUE(waveform.isComplete());
    EXPECT_EQ(done, (std::vector<int> { 1, 2, 3, 4 }));
    ASSERT_EQ(peaks.size(), 4u);
    // The blocks add up as +2, -2, +2, -2 and the mean divides by their number: 2/1, 0/2, 2/3,
    // 0/4.
    EXPECT_NEAR(peaks[0], 2.0, 0.05);
    EXPECT_NEAR(peaks[1], 0.0, 0.05) << "two opposite blocks cancel";
    EXPECT_NEAR(peaks[2], 2.0 / 3.0, 0.05);
    EXPECT_NEAR(peaks[3], 0.0, 0.05);
}

TEST_F(Waveforms, TriggerControlledWaveformSpansItsMarks)
{
    unit().workingTrigger.triggerSource = 4;
    Measurement m(k6200::DataTypeTime);
    const float fmax = 25600.0f;
    const uint8_t on = 1;
    const uint32_t triggers = 4;
    m.params().setBandFmax(&fmax);
    m.params().setTriggerControlFlag(&on);
    m.params().setSampleCount(&triggers);
    m.rebind();
    Rig rig;
    rig.setSignal(0, sine(100.0, 1.0));
    rig.setTriggers({ 1000, 1500, 2100, 2600, 3333, 4000 });
    rig.start(4);
    DataProcessorTimeSpeedControled waveform;
    ASSERT_TRUE(initAndStart(waveform, m, rig));
    ASSERT_TRUE(rig.runUntilComplete(waveform, 2));
    const auto& buffer = m.as<k6200::DataBufferTime>();
    // Both end marks belong to the record: the further marks are 1500, 2100, 2600 and 3333, which
    // gives 2334 samples.
    EXPECT_EQ(buffer.header.dataLength, 3333u - 1000u + 1u) << "from the mark to the fourth further one";
    EXPECT_EQ(buffer.header.averages, 1);
    EXPECT_EQ(buffer.header.status, 0u);
}

TEST_F(Waveforms, TriggerControlledWaveformTooSlowIsEmpty)
{
    unit().workingTrigger.triggerSource = 4;
    Measurement m(k6200::DataTypeTime);
    const uint8_t on = 1;
    const uint32_t triggers = 2;
    m.params().setTriggerControlFlag(&on);
    m.params().setSampleCount(&triggers);
    m.rebind();
    Rig rig;
    rig.setTriggers({ 1000 }); // no second mark ever comes
    rig.start(4);
    DataProcessorTimeSpeedControled waveform;
    ASSERT_TRUE(initAndStart(waveform, m, rig));
    // Two intervals of two seconds are 262144 unit samples, or 16 blocks, so the limit of 64
    // blocks leaves the processor time to give up by itself.
    ASSERT_TRUE(rig.runUntilComplete(waveform, 64));
    const auto& buffer = m.as<k6200::DataBufferTime>();
    EXPECT_EQ(buffer.header.dataLength, 0u);
    EXPECT_TRUE(hasLowSpeed(buffer.header.status));
    EXPECT_GE(rig.samplesRun(), 16 * 16384) << "after the budget of two seconds per trigger interval";
}
