/*
 * Exercises the trends that result buffers keep: a live trend that gains a row as results are
 * stored, and a history rebuilt from the data file. The fixture binds one buffer to a measurement
 * node; a test sets the buffer's public values, stores them under a header for a given second and
 * then reads the trend's columns. History tests first open the file for appending, store, reopen
 * it with openDataFile and only then call rebuildHistory. Expected columns follow from the values
 * set and the units and angles in force.
 */
#include <gtest/gtest.h>

#include "core/buffer/DataBufferAps.h"
#include "core/buffer/DataBufferGaps.h"
#include "core/buffer/DataBufferOrders.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/buffer/tests/BufferFixture.h"
#include "core/result/ResultStatus.h"
#include "core/stream/StreamFile.h"
#include "core/units/UnitConversion.h"
#include "core/util/NoValue.h"
#include "core/util/Polar.h"
#include "core/util/ProbePair.h"

using namespace buffer_testing;
using namespace k6200;

namespace {

// The node is declared before the buffer, so the buffer is destroyed first, while the node it was
// bound to still exists.
template <typename Kind> struct KindFixture : FolderFixture {
    TreeNode node;
    Kind buffer;

    explicit KindFixture(DataType type)
    {
        // The node gets its type before bind, which takes the node's address.
        makeMeasurementNode(node, type);
        buffer.bind(&node);
    }

    // Takes the buffer's lock for the store and passes true, which marks the result as one to be
    // saved. A test that calls storeResult directly has to hold the lock itself.
    bool store(int64_t seconds, uint32_t status = 0)
    {
        std::lock_guard guard(buffer);
        return buffer.storeResult(processorHeader(buffer, seconds, status), true);
    }
};

// The third argument of createLiveTrend asks for a restart on a faulty result. The row count
// therefore runs 2, then 0 at the overload, then 1 with the next good value.
TEST(StaticTrend, RestartingTrendDropsFaultyResultsAndStartsAnew)
{
    KindFixture<DataBufferStatic> f(DataTypeWideband);
    ASSERT_TRUE(f.buffer.createLiveTrend(10, 20, true));
    f.buffer.value = 1.0;
    f.store(1);
    f.buffer.value = 2.0;
    f.store(2);
    EXPECT_EQ(f.buffer.liveTrend->rowCount(), 2u);

    f.buffer.value = 3.0;
    f.store(3, ResultStatus::Overload1);
    // The faulty result still becomes the buffer's current one; only the trend rejects it.
    EXPECT_TRUE(f.buffer.hasResult);
    EXPECT_EQ(f.buffer.value, 3.0);
    EXPECT_EQ(f.buffer.liveTrend->rowCount(), 0u);

    f.buffer.value = 4.0;
    f.store(4);
    ASSERT_EQ(f.buffer.liveTrend->rowCount(), 1u);
    EXPECT_EQ(f.buffer.liveTrend->column(0)[f.buffer.liveTrend->lastRow()], 4.0);

    // Results not to be saved are not trended.
    std::lock_guard guard(f.buffer);
    f.buffer.storeResult(processorHeader(f.buffer, 5), false);
    EXPECT_EQ(f.buffer.liveTrend->rowCount(), 1u);

    // With restart on, reset empties the trend as well as the current value. The lock taken above
    // is held until the test ends, so this call runs under it.
    f.buffer.reset();
    EXPECT_EQ(f.buffer.liveTrend->rowCount(), 0u);
    EXPECT_TRUE(isNoValue(f.buffer.value));
}

// Without restart, neither a faulty status nor reset removes rows, so both results remain.
TEST(StaticTrend, TrendWithoutRestartKeepsFaultyResults)
{
    KindFixture<DataBufferStatic> f(DataTypeWideband);
    ASSERT_TRUE(f.buffer.createLiveTrend(10000, 12000, false));
    f.store(1);
    f.store(2, ResultStatus::LowSpeed);
    EXPECT_EQ(f.buffer.liveTrend->rowCount(), 2u);
    f.buffer.reset();
    EXPECT_EQ(f.buffer.liveTrend->rowCount(), 2u);
}

TEST(StaticTrend, LevelStoredInDecibelsReadsLinear)
{
    KindFixture<DataBufferStatic> f(DataTypeEqSoundLevel);
    {
        // The inner scope closes the stream before the buffer opens the same file for reading.
        StreamFile stream;
        ASSERT_TRUE(stream.openAppend(f.dataFile()));
        ResultHeader header = processorHeader(f.buffer, 1);
        // A zero flag marks the stored value as decibels; the size of 8 is the one double that the
        // callback writes.
        header.linearFlag = 0;
        header.dataSize = 8;
        std::vector<uint8_t> recordBytes;
        ASSERT_NE(appendResultRecord(
                      stream, header, f.buffer.nodeParams(), f.buffer.sensors, true,
                      [](Stream& s) -> uint32_t { return s.writeDouble(20.0) ? 8 : 0; }, recordBytes),
            0u);
    }
    ASSERT_TRUE(f.buffer.openDataFile(f.folder));
    std::lock_guard guard(f.buffer);
    ASSERT_TRUE(f.buffer.selectStoredResult(0));
    const double reference = f.buffer.nodeParams().getUnit()->decibelReference();
    // 20 dB is a factor of 10^(20/20) = 10 over the unit's reference.
    EXPECT_DOUBLE_EQ(f.buffer.value, reference * 10.0);
}

TEST(ApsTrend, LiveTrendHoldsAmplitudePhaseAndTheirParts)
{
    KindFixture<DataBufferAps> f(DataTypeAps);
    ASSERT_TRUE(f.buffer.createLiveTrend(10, 20, false));
    EXPECT_EQ(f.buffer.liveTrend->columnCount(), 4u);
    f.buffer.amplitude = 2.0;
    f.buffer.phase = 90.0;
    f.store(1);
    double real = 0.0;
    double imaginary = 0.0;
    // At 90 degrees the real part is about 0 and the imaginary part about 2. Using the same
    // conversion as the expected value allows exact comparison.
    polarToRect(2.0, 90.0, real, imaginary);
    const TrendBuffer& trend = *f.buffer.liveTrend;
    EXPECT_EQ(trend.column(0)[0], 2.0);
    EXPECT_EQ(trend.column(1)[0], 90.0);
    EXPECT_EQ(trend.column(2)[0], real);
    EXPECT_EQ(trend.column(3)[0], imaginary);
    // The speed comes from the header: second 1 carries 26 and second 2 carries 27.
    EXPECT_EQ(trend.speeds()[0], 26.0);
}

TEST(ApsTrend, HistoryConvertsAmplitudesToTheNodesUnitAndNamesItsColumns)
{
    KindFixture<DataBufferAps> f(DataTypeAps);
    ASSERT_TRUE(f.buffer.openAppend(f.folder));
    for (int64_t s : { 1, 2, 3 }) {
        f.buffer.amplitude = static_cast<double>(s);
        f.buffer.phase = 10.0 * static_cast<double>(s);
        f.store(s);
    }
    ASSERT_TRUE(f.buffer.openDataFile(f.folder));
    const Unit metric(UnitMetrePerSecond2);
    // The unit is changed after the results were stored in g and before the rebuild, so the
    // conversion has to happen while the history is read.
    f.buffer.nodeParams().setUnit(&metric);
    f.buffer.rebuildHistory(stamp(0));

    ASSERT_EQ(f.buffer.getHistoryRowCount(), 3u);
    const Unit g(UnitG);
    EXPECT_DOUBLE_EQ(f.buffer.getHistoryColumn(0)[2], 3.0 * unitConversionFactor(&g, &metric));
    // 3 g is about 29.4 m/s^2. This bound fails if the factor were 1, which the comparison above
    // could not show.
    EXPECT_GT(f.buffer.getHistoryColumn(0)[2], 29.0);
    EXPECT_EQ(f.buffer.getHistoryColumn(1)[2], 30.0);
    // The four value columns are 0 to 3; an index past them gives null.
    EXPECT_EQ(f.buffer.getHistoryColumn(4), nullptr);
    EXPECT_EQ(f.buffer.getHistorySpeeds()[1], 27.0);
    EXPECT_TRUE(fileTimeEqual(f.buffer.getHistoryTimes()[0], stamp(1)));
    EXPECT_EQ(f.buffer.trendCsvHeader(),
        "date/time;speed[Hz];amplitude[m/s^2 RMS];phase[\xB0];real[m/s^2 RMS];imag[m/s^2 RMS]");
}

TEST(GapsTrend, ShaftPositionFollowsTheProbeAngles)
{
    KindFixture<DataBufferGaps> f(DataTypeCenterLine);
    f.buffer.sensors.dc[0].angle = 45.0f;
    f.buffer.sensors.dc[1].angle = -45.0f;
    f.buffer.a = 1.0;
    f.buffer.b = 2.0;
    f.buffer.updateDerived();
    ProbePair probes;
    probes.setAngles(45.0f, -45.0f);
    double x = 0.0;
    double y = 0.0;
    probes.toXY(1.0, 2.0, x, y);
    EXPECT_EQ(f.buffer.x, x);
    EXPECT_EQ(f.buffer.y, y);

    // One missing gap value is enough to leave the derived position without a value.
    f.buffer.a = kNoValue;
    f.buffer.updateDerived();
    EXPECT_TRUE(isNoValue(f.buffer.x));
}

// Each order keeps its own columns for both channels: order k, channel c starts at 8k + 4c.
TEST(FilteredOrbitTrend, EveryOrderHasColumnsOfItsOwn)
{
    KindFixture<DataBufferFOrbit> f(DataTypeFilteredOrbit);
    ASSERT_TRUE(f.buffer.createLiveTrend(10, 20, false));
    // 11 orders x 2 channels x 4 columns = 88.
    ASSERT_EQ(f.buffer.liveTrend->columnCount(), 88u);
    for (uint32_t c = 0; c < 2; ++c) {
        for (uint32_t k = 0; k < 11; ++k) {
            // The value names its place: order 3 of channel 1 holds 104 and belongs in column 8 *
            // 3 + 4 = 28. A zero phase makes the real part equal to the amplitude.
            f.buffer.amplitudes[c][k] = 1.0 + k + 100.0 * c;
            f.buffer.phases[c][k] = 0.0;
        }
    }
    f.store(1);
    const TrendBuffer& trend = *f.buffer.liveTrend;
    for (uint32_t c = 0; c < 2; ++c) {
        for (uint32_t k = 0; k < 11; ++k) {
            const uint32_t column = 8 * k + 4 * c;
            EXPECT_EQ(trend.column(column)[0], 1.0 + k + 100.0 * c) << "order " << k << " channel " << c;
            EXPECT_EQ(trend.column(column + 1)[0], 0.0);
            EXPECT_DOUBLE_EQ(trend.column(column + 2)[0], 1.0 + k + 100.0 * c);
        }
    }
}

TEST(OrderTrend, HistoryReadsEveryEntrysOrdersFromTheFile)
{
    KindFixture<DataBufferOrda> f(DataTypeOrda);
    ASSERT_TRUE(f.buffer.openAppend(f.folder));
    for (int64_t s : { 1, 2 }) {
        f.buffer.amplitudes[0].fill(static_cast<double>(s));
        f.buffer.phases[0].fill(-static_cast<double>(s));
        f.store(s);
    }
    ASSERT_TRUE(f.buffer.openDataFile(f.folder));
    f.buffer.rebuildHistory(stamp(0));
    ASSERT_EQ(f.buffer.getHistoryRowCount(), 2u);
    EXPECT_EQ(f.buffer.getHistoryValueCount(), 44u);
    // Four columns per order put order 10 at 40 for amplitude and 41 for phase. Row 1 holds second
    // 2, hence -2.
    EXPECT_EQ(f.buffer.getHistoryColumn(40)[0], 1.0);
    EXPECT_EQ(f.buffer.getHistoryColumn(41)[1], -2.0);
    EXPECT_EQ(f.buffer.historyTrend->unit(), *f.buffer.nodeParams().getUnit());

    // With every amplitude of the channel at zero, the maximum becomes 1.0 rather than 0.
    f.buffer.amplitudes[0].fill(0.0);
    f.buffer.updateDerived();
    EXPECT_EQ(f.buffer.maximum, 1.0);
}

} // namespace
