/*
 * Exercises what the array buffers work out beyond plain storage: orbit X and Y from probe angles,
 * octave levels turned from decibels to linear, amplitude and phase of a frequency response, and
 * the extremes and export heading of a time signal. ArrayKind supplies a bound, sized buffer and a
 * temporary data folder. The tests that use a file follow one path: open for append, store under
 * the lock, open for reading, select a result and look at the arrays.
 */
#include <gtest/gtest.h>

#include "core/buffer/DataBufferFresp.h"
#include "core/buffer/DataBufferOctave.h"
#include "core/buffer/DataBufferOrbit.h"
#include "core/buffer/DataBufferTime.h"
#include "core/buffer/tests/BufferFixture.h"
#include "core/util/BandTable.h"
#include "core/util/ProbePair.h"

using namespace buffer_testing;
using namespace k6200;

namespace {

template <typename Kind> struct ArrayKind : FolderFixture {
    TreeNode node;
    Kind buffer;

    explicit ArrayKind(DataType type)
    {
        makeMeasurementNode(node, type);
        // bind comes first, because the length used for the resize follows from the node's
        // parameters.
        buffer.bind(&node);
        buffer.resize(buffer.header.dataLength);
    }
};

// X and Y follow the probe angles that were stored with each result, not the current ones.
TEST(OrbitKind, SelectionRecomputesXYWithTheStoredSensorAngles)
{
    ArrayKind<DataBufferOrbit> f(DataTypeOrbit);
    const uint32_t n = f.buffer.header.dataLength;
    for (uint32_t i = 0; i < n; ++i) {
        f.buffer.a[i] = 1.0 + i;
        f.buffer.b[i] = 2.0 - i;
    }
    const float runAngles[2][2] = { { 45.0f, -45.0f }, { 0.0f, 90.0f } };
    for (int run = 0; run < 2; ++run) {
        // The angles must be in place before the file is opened, or the run would be stored with
        // the previous ones.
        f.buffer.sensors.ac[0].angle = runAngles[run][0];
        f.buffer.sensors.ac[1].angle = runAngles[run][1];
        // A new opening writes the sensor blocks again.
        ASSERT_TRUE(f.buffer.openAppend(f.folder));
        std::lock_guard guard(f.buffer);
        ASSERT_TRUE(f.buffer.storeResult(processorHeader(f.buffer, run), true));
        f.buffer.closeFile();
    }
    // This angle belongs to neither run, so X and Y worked out from it would miss the expected
    // values below.
    f.buffer.sensors.ac[0].angle = 10.0f;
    ASSERT_TRUE(f.buffer.openDataFile(f.folder));
    std::lock_guard guard(f.buffer);
    for (uint32_t run = 0; run < 2; ++run) {
        ASSERT_TRUE(f.buffer.selectStoredResult(run));
        // ProbePair works out the expected X and Y from the run's own angles and the a and b just
        // read back.
        ProbePair probes;
        probes.setAngles(runAngles[run][0], runAngles[run][1]);
        double x = 0.0;
        double y = 0.0;
        probes.toXY(f.buffer.a[n - 1], f.buffer.b[n - 1], x, y);
        EXPECT_DOUBLE_EQ(f.buffer.x[n - 1], x) << "run " << run;
        EXPECT_DOUBLE_EQ(f.buffer.y[n - 1], y) << "run " << run;
        // The minimum has to cover the derived x and y as well as the stored a and b.
        EXPECT_LE(f.buffer.getMinimum(), std::min({ f.buffer.a[n - 1], f.buffer.b[n - 1], x, y }));
    }
}

TEST(OctaveKind, LevelsStoredInDecibelsReadLinearAndOverallValuesComeFirst)
{
    ArrayKind<DataBufferOctave> f(DataTypeOctaveSpectrum);
    const uint32_t n = f.buffer.header.dataLength;
    // Eight bytes for each band, plus 24 for the three overall values.
    EXPECT_EQ(f.buffer.getDataSize(n), 8 * n + 24);
    EXPECT_EQ(f.buffer.extraValueCount, 3u);
    // block holds the overall values as well as the bands, so the fill comes first and the first
    // overall value is lowered to 20 after it.
    std::fill(f.buffer.block.begin(), f.buffer.block.end(), 40.0);
    f.buffer.overall[0] = 20.0;
    ASSERT_TRUE(f.buffer.openAppend(f.folder));
    ResultHeader header = processorHeader(f.buffer, 1);
    // A linearFlag of 0 marks the stored values as decibels, which makes selecting the result
    // convert them.
    header.linearFlag = 0;
    {
        std::lock_guard guard(f.buffer);
        ASSERT_TRUE(f.buffer.storeResult(header, true));
    }
    ASSERT_TRUE(f.buffer.openDataFile(f.folder));
    std::lock_guard guard(f.buffer);
    ASSERT_TRUE(f.buffer.selectStoredResult(0));
    const double reference = f.buffer.nodeParams().getUnit()->decibelReference();
    // 20 dB is a factor of 10^(20/20) = 10 and 40 dB a factor of 100, each times the unit's
    // reference.
    EXPECT_DOUBLE_EQ(f.buffer.overall[0], reference * 10.0);
    EXPECT_DOUBLE_EQ(f.buffer.bands[n - 1], reference * 100.0);
    EXPECT_EQ(f.buffer.getGraphArray(), f.buffer.bands);
}

TEST(FrespKind, SizesForTheBandStepAndDerivesAmplitudeAndPhase)
{
    ArrayKind<DataBufferFresp> f(DataTypeFresp);
    const uint32_t n = f.buffer.header.dataLength;
    int32_t band = 0;
    int32_t rate = 0;
    findBandStep(n - 1.0, &band, &rate);
    EXPECT_EQ(f.buffer.lineCount, static_cast<uint32_t>(band) + 1);
    EXPECT_EQ(f.buffer.processorSamples[0].size(), static_cast<size_t>(rate));
    // A purely imaginary 2 has a magnitude of 2 and a phase of 90 degrees.
    f.buffer.real[1] = 0.0;
    f.buffer.imaginary[1] = 2.0;
    // Placeholders that updateDerived has to replace; the last one is checked to become 1.0.
    f.buffer.scales = { 3.0, 3.0, 3.0, 3.0 };
    f.buffer.updateDerived();
    EXPECT_DOUBLE_EQ(f.buffer.amplitude[1], 2.0);
    EXPECT_DOUBLE_EQ(f.buffer.phase[1], 90.0);
    EXPECT_EQ(f.buffer.maximum, 2.0);
    EXPECT_EQ(f.buffer.scales[3], 1.0);

    f.buffer.sensors.ac[0].unit = Unit(UnitNewton);
    f.buffer.sensors.ac[1].unit = Unit(UnitG);
    // The amplitude unit is that of the second sensor over that of the first, here g per newton.
    // The degree sign is the single Latin-1 byte 0xB0, not UTF-8.
    EXPECT_EQ(f.buffer.arrayCsvHeader(), "frequency[Hz];amplitude[g/N];phase[\xB0];coherence[-]");
}

TEST(TimeKind, ExportsSamplesWithTheirTriggerFlags)
{
    ArrayKind<DataBufferTime> f(DataTypeTime);
    f.buffer.samples[0] = -3.0;
    f.buffer.samples[1] = 5.0;
    // The samples were written directly into the array, so the extremes have to be brought up to
    // date before they are asked for.
    f.buffer.updateDerived();
    EXPECT_EQ(f.buffer.getMinimum(), -3.0);
    EXPECT_EQ(f.buffer.getMaximum(), 5.0);
    EXPECT_EQ(f.buffer.getExportLength(), f.buffer.header.dataLength);
    EXPECT_EQ(f.buffer.arrayCsvHeader(), "time[seconds];Y[" + f.buffer.getUnit(0)->text() + "];trigs");
}

} // namespace
