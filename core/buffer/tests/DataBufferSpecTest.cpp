/*
 * Exercises the spectrum buffer through a fixture that binds it to a node with a small line count.
 * The tests write records by hand and select them, resize the arrays under different definitions,
 * and set amplitudes directly to check peaks, band energies and derived values. Most expectations
 * depend on the order of definition, bind, resize and fill, since bind and resize take their
 * lengths from the parameters in force at that moment.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/tests/BufferFixture.h"
#include "core/stream/StreamFile.h"
#include "core/util/BandTable.h"

using namespace buffer_testing;
using namespace k6200;

namespace {

struct SpecKindTest : ::testing::Test, FolderFixture {
    TreeNode node;
    DataBufferSpec buffer;

    // The line count has to be in the node before bind reads it. The default of 3 lines makes a
    // data length of 4.
    explicit SpecKindTest(uint32_t lines = 3)
    {
        makeMeasurementNode(node, DataTypeSpec);
        node.content.measurement()->params.setLineCount(&lines);
        buffer.bind(&node);
    }

    void setAmplitudes(std::initializer_list<double> values)
    {
        buffer.header.dataLength = static_cast<uint32_t>(values.size());
        buffer.resize(buffer.header.dataLength);
        std::copy(values.begin(), values.end(), buffer.amplitude.begin());
    }
};

TEST_F(SpecKindTest, AmplitudesOnlyRecordReadsWithZeroPhases)
{
    const uint32_t n = buffer.header.dataLength;
    {
        // The inner block closes the stream, so both records are in the file before the buffer
        // opens it for reading.
        StreamFile stream;
        ASSERT_TRUE(stream.openAppend(dataFile()));
        std::vector<uint8_t> recordBytes;
        for (uint32_t record = 0; record < 2; ++record) {
            ResultHeader header = processorHeader(buffer, record);
            const bool withPhases = record == 0;
            // A line takes 16 bytes with its phase and 8 without. For n = 4 the first record has
            // 64 bytes of data and the second 32, and this size is how a reader can tell them
            // apart.
            header.dataSize = (withPhases ? 16 : 8) * n;
            auto writeValues = [&](Stream& s) -> uint32_t {
                for (uint32_t i = 0; i < (withPhases ? 2 : 1) * n; ++i) {
                    s.writeDouble(7.0 + record);
                }
                return header.dataSize;
            };
            ASSERT_NE(appendResultRecord(
                          stream, header, buffer.nodeParams(), buffer.sensors, record == 0, writeValues, recordBytes),
                0u);
        }
    }
    ASSERT_TRUE(buffer.openDataFile(folder));
    std::lock_guard guard(buffer);
    ASSERT_TRUE(buffer.selectStoredResult(0));
    EXPECT_EQ(buffer.phases()[n - 1], 7.0);
    // Selected after record 0 on purpose: the phase array still holds 7.0 from there, so the zeros
    // checked below must have been written by this selection.
    ASSERT_TRUE(buffer.selectStoredResult(1));
    EXPECT_EQ(buffer.amplitude[n - 1], 8.0);
    EXPECT_TRUE(std::all_of(buffer.phases(), buffer.phases() + n, [](double p) { return p == 0.0; }));
}

// A stored zoom spectrum presents a definition of many lines while its n stays small: the work
// array follows the work length, not the capacity of the result arrays.
TEST_F(SpecKindTest, WorkArrayAlwaysHoldsTheWorkLength)
{
    buffer.resize(4);
    EXPECT_EQ(buffer.workLength, static_cast<uint32_t>(samplingRateForBand(3)));
    EXPECT_GE(buffer.work.size(), buffer.workLength);

    MeasParams zoom = buffer.nodeParams();
    uint32_t lines = 3200;
    zoom.setLineCount(&lines);
    // The buffer now sizes its work array by a definition other than the node's. Capacity stays at
    // the 4 values asked for, while the work length follows the 3200 lines.
    buffer.currentParams = &zoom;
    buffer.resize(4);
    EXPECT_EQ(buffer.capacity, 4u);
    EXPECT_EQ(buffer.workLength, static_cast<uint32_t>(samplingRateForBand(3200)));
    ASSERT_GE(buffer.work.size(), buffer.workLength);

    // The threes make leftover content visible if updateDerived does not clear the array.
    std::fill(buffer.work.begin(), buffer.work.end(), 3.0);
    buffer.updateDerived();
    EXPECT_TRUE(std::all_of(buffer.work.begin(), buffer.work.end(), [](double w) { return w == 0.0; }));
    EXPECT_EQ(buffer.scale, 1.0);
}

TEST_F(SpecKindTest, FindsTheLargestLocalMaxima)
{
    struct Case {
        std::vector<double> amplitudes;
        uint32_t count;
        std::vector<SpectrumPeak> expected;
    };
    const Case cases[] = {
        { { 5.0 }, 2, { { 0, 0.0 }, { 0, 0.0 } } },
        { { 1.0, 2.0, 3.0, 4.0 }, 2, { { 0, 0.0 }, { 0, 0.0 } } },
        { { 4.0, 3.0, 2.0, 1.0 }, 2, { { 0, 4.0 }, { 0, 0.0 } } },
        { { 1.0, 5.0, 1.0, 3.0, 1.0, 4.0, 1.0, 2.0 }, 2, { { 1, 5.0 }, { 5, 4.0 } } },
        { { 1.0, 5.0, 1.0, 3.0, 1.0, 4.0 }, 3, { { 1, 5.0 }, { 5, 4.0 }, { 3, 3.0 } } },
        { { 1.0, 2.0, 1.0, 6.0 }, 1, { { 3, 6.0 } } },
    };
    for (const Case& c : cases) {
        setAmplitudes({});
        buffer.header.dataLength = static_cast<uint32_t>(c.amplitudes.size());
        buffer.resize(buffer.header.dataLength);
        std::copy(c.amplitudes.begin(), c.amplitudes.end(), buffer.amplitude.begin());
        std::vector<SpectrumPeak> peaks(c.count);
        buffer.findPeaks(peaks.data(), c.count);
        for (uint32_t k = 0; k < c.count; ++k) {
            EXPECT_EQ(peaks[k].line, c.expected[k].line) << "case of " << c.amplitudes.size() << " lines, peak " << k;
            EXPECT_EQ(peaks[k].amplitude, c.expected[k].amplitude);
        }
    }
}

TEST_F(SpecKindTest, BandEnergyIsCorrectedForTheWindow)
{
    setAmplitudes({ 1.0, 2.0, 3.0, 4.0 });
    EXPECT_DOUBLE_EQ(buffer.getBandEnergy(1, 2), (4.0 + 9.0) / 1.5);
    EXPECT_DOUBLE_EQ(buffer.getBandEnergy(2, 10), (9.0 + 16.0) / 1.5);
    EXPECT_DOUBLE_EQ(buffer.getTotalEnergy(), 30.0 / 1.5);
    WindowParam rectangular;
    rectangular.type = WindowRectangular;
    buffer.nodeParams().setWindow(&rectangular);
    EXPECT_DOUBLE_EQ(buffer.getTotalEnergy(), 30.0);
}

TEST_F(SpecKindTest, ZoomBandStartIsTheXStart)
{
    buffer.header.xStart = 1250.0;
    EXPECT_EQ(buffer.getXStart(), 1250.0);
    setAmplitudes({ 1.0, 9.0, 2.0 });
    buffer.updateDerived();
    EXPECT_EQ(buffer.maximum, 9.0);
    EXPECT_EQ(buffer.getGraphLength(), 3u);
    EXPECT_EQ(buffer.getMainArray(), buffer.amplitude.data());
}

} // namespace
