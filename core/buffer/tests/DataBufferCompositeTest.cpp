/*
 * Checks the kinds built from several inner measurements, each with a node and buffer of its own:
 * two channels for the phase shift, two detectors for ultrasound and four parts for the fault
 * source. The inner parameters are in place once the outer buffer is bound to its node. prepareRun
 * readies the parts for a run, and reset clears the outer values together with the inner ones.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "core/buffer/DataBufferMorav.h"
#include "core/buffer/DataBufferPhaseShift.h"
#include "core/buffer/DataBufferUltrasound.h"
#include "core/buffer/tests/BufferFixture.h"
#include "core/units/UnitConversion.h"
#include "core/util/NoValue.h"

using namespace buffer_testing;
using namespace k6200;

namespace {

TEST(CompositeKinds, PhaseShiftMeasuresBothChannelsInMillivolts)
{
    TreeNode node;
    makeMeasurementNode(node, DataTypePhaseShift);
    auto buffer = CreateDataBuffer(&node);
    // A cast to a reference throws std::bad_cast when the factory has made another class, so the
    // test cannot go on with the wrong object.
    auto& phaseShift = dynamic_cast<DataBufferPhaseShift&>(*buffer);
    ASSERT_EQ(phaseShift.channels.size(), 2u);
    for (uint8_t c = 0; c < 2; ++c) {
        const MeasParams& params = phaseShift.channels.buffer(c).nodeParams();
        EXPECT_EQ(params.dataType(), DataTypeAps);
        // Inner measurement c takes input c, so the two read inputs 0 and 1.
        EXPECT_EQ(*params.getChannel1(), c);
        EXPECT_EQ(*params.getUnit(), Unit(UnitVolt, PrefixMilli));
        EXPECT_EQ(phaseShift.channels.node(c).kind(), NodeMeasurement);
        EXPECT_EQ(phaseShift.channels.node(c).content.measurement()->inRoute, 1);
    }

    // Sets state in the outer buffer and in an inner one, since reset has to undo both.
    phaseShift.ratio = 2.0;
    phaseShift.channels.buffer(1).hasResult = true;
    phaseShift.reset();
    // Reset marks the ratio as having no value instead of setting it to 0, which would look like a
    // reading.
    EXPECT_TRUE(isNoValue(phaseShift.ratio));
    EXPECT_FALSE(phaseShift.channels.buffer(1).hasResult);
    EXPECT_TRUE(phaseShift.channels.buffer(1).changed);
    EXPECT_EQ(phaseShift.trendCsvHeader(), "date/time;amplitude[-];phase[\xB0];coherence[-];real[-];imag[-]");
}

TEST(CompositeKinds, UltrasoundMeasuresPeakAndCrestOfTheHighBand)
{
    TreeNode node;
    makeMeasurementNode(node, DataTypeUltrasound);
    DataBufferUltrasound buffer;
    buffer.bind(&node);
    // The order matters: the inner buffer 0 is the peak detector and 1 the crest detector, while
    // band, sample count and unit are the same for both.
    const uint32_t detectors[] = { DetectorPeak, DetectorCrest };
    for (uint32_t i = 0; i < 2; ++i) {
        const MeasParams& params = buffer.detectors.buffer(i).nodeParams();
        EXPECT_EQ(*params.getDetectType(), detectors[i]);
        EXPECT_EQ(*params.getBandFmin(), 30000.0f);
        EXPECT_EQ(*params.getBandFmax(), 50000.0f);
        EXPECT_EQ(*params.getSampleCount(), 65536u);
        EXPECT_EQ(*params.getUnit(), Unit(UnitPascal));
    }
}

TEST(CompositeKinds, FaultSourceBlockStartsEmptyWithNoSpeed)
{
    TreeNode node;
    makeMeasurementNode(node, DataTypeMorav);
    DataBufferMorav buffer;
    buffer.bind(&node);
    double marker = 0.0;
    // The no-value marker starts at byte 70, right behind the 70 zero bytes. As 70 is not a
    // multiple of 8, the double is copied out with memcpy instead of being read through a cast
    // pointer.
    std::memcpy(&marker, buffer.block.data() + 70, sizeof marker);
    EXPECT_TRUE(isNoValue(marker));
    EXPECT_TRUE(std::all_of(buffer.block.begin(), buffer.block.begin() + 70, [](uint8_t b) { return b == 0; }));
    // The block is handed out in place, not as a copy.
    EXPECT_EQ(buffer.blocks()[0], buffer.block.data());

    EXPECT_EQ(*buffer.getUnit(0), Unit(UnitG));
    EXPECT_EQ(*buffer.getUnit(2), Unit(UnitMetrePerSecond, PrefixMilli));
    ASSERT_EQ(buffer.parts.size(), 4u);
    const MeasParams& spectrum = buffer.parts.buffer(DataBufferMorav::Spectrum).nodeParams();
    EXPECT_EQ(*spectrum.getLineCount(), 800u);
    // The duration of the whole measurement is that of its spectrum part.
    EXPECT_EQ(buffer.getDuration(), spectrum.getDuration());
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(buffer.parts.buffer(i).useLastSpeed);
    }
}

TEST(CompositeKinds, FaultSourceRunTakesItsInputChannel)
{
    TreeNode node;
    makeMeasurementNode(node, DataTypeMorav);
    uint8_t channel = 2;
    node.content.measurement()->params.setChannel1(&channel);
    DataBufferMorav buffer;
    buffer.bind(&node);
    // Left over on purpose: the reset at the end of the test must bring it back to 0.0.
    buffer.parts.buffer(0).lastSpeed = 12.0;
    // Afterwards all four parts must carry the outer channel 2, and the OneTimes part must have
    // its live trend.
    buffer.prepareRun();
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(*buffer.parts.buffer(i).nodeParams().getChannel1(), 2);
    }
    DataBuffer& oneTimes = buffer.parts.buffer(DataBufferMorav::OneTimes);
    ASSERT_NE(oneTimes.liveTrend, nullptr);
    EXPECT_TRUE(oneTimes.liveTrendRestarts);
    // The trend has room for twice as many entries as it keeps, 64 against 32.
    EXPECT_EQ(oneTimes.liveTrend->keep(), 32u);
    EXPECT_EQ(oneTimes.liveTrend->capacity(), 64u);

    // Byte 3 is among the first 70, which reset sets back to zero.
    buffer.block[3] = 9;
    buffer.reset();
    EXPECT_EQ(buffer.block[3], 0);
    EXPECT_EQ(buffer.parts.buffer(0).lastSpeed, 0.0);
}

} // namespace
