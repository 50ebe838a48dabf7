/*
 * Feeds the Zelt processor a tone with a slowly swelling amplitude and checks that the stored
 * curves follow the swell, one maximum and one minimum per interval. The sampling rate in the
 * definition sets the interval length, and the sample count sets how many intervals make a record.
 * Free running, triggered and delayed records differ only in which interval comes first, so the
 * tests compute the expected envelope from that interval's position on the rig's sample axis. The
 * last test changes the rate between Init and Start to reach the check in Start.
 */
#include "core/buffer/DataBufferZelt.h"
#include "signal/processor/DataProcessorZelt.h"
#include "signal/processor/tests/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace processor_testing;

namespace {

class LowSpeedBearing : public testing::Test {
protected:
    void SetUp() override
    {
        resetInstrument();
        // This is a copy of the sensor, so the new unit takes effect only through setAcSensor
        // below.
        k6200::SensorAC accelerometer = *unit().acSensor(0);
        accelerometer.unit = k6200::Unit(k6200::UnitG);
        k6200::InstrumentState::instance().setAcSensor(0, accelerometer);
    }
    void TearDown() override { resetInstrument(); }

    // Intervals of 65536 / 64 = 1024 unit samples, 64 of them per result.
    static void zelt(Measurement& m)
    {
        const float rate = 64.0f;
        const uint32_t intervals = 64;
        m.params().setZeltSamplingRate(&rate);
        m.params().setSampleCount(&intervals);
        m.rebind();
    }

    // A 5 kHz carrier whose amplitude swells once per second.
    static double envelope(double seconds) { return 1.0 + 0.5 * std::sin(2.0 * std::numbers::pi * seconds); }
    static double signal(int64_t n)
    {
        const double t = static_cast<double>(n) / kUnitRate;
        return envelope(t) * std::sin(2.0 * std::numbers::pi * 5000.0 * t);
    }
};

} // namespace

TEST_F(LowSpeedBearing, EnvelopeOfEachIntervalAndItsTachoMarks)
{
    Measurement m(k6200::DataTypeZelt);
    zelt(m);
    Rig rig(16384);
    rig.setSignal(0, signal);
    // Places are given from the end of the three settling blocks, where the record starts: 5000 /
    // 1024 falls in interval 4 and 40000 / 1024 in interval 39.
    rig.setPulses({ 3 * 16384 + 5000, 3 * 16384 + 40000 });
    rig.start(0);
    DataProcessorZelt bearing;
    ASSERT_TRUE(initAndStart(bearing, m, rig));
    rig.settle(3);
    // Free run: every 64 intervals (four blocks) a result.
    int blocks = 0;
    while (!bearing.isComplete() && blocks < 8) {
        rig.runBlock({ &bearing });
        ++blocks;
    }
    ASSERT_EQ(blocks, 4);
    const auto& buffer = m.as<k6200::DataBufferZelt>();
    ASSERT_EQ(buffer.header.dataLength, 64u);
    for (uint32_t k = 0; k < 64; k += 7) {
        // The envelope changes by at most pi per second, so from the middle of an interval to its
        // edge, 1/128 s, it moves by no more than 0.025. The tolerance has to cover that.
        const double middle = (3.0 * 16384 + (k + 0.5) * 1024) / kUnitRate;
        EXPECT_NEAR(buffer.maximumCurve[k], envelope(middle), 0.05) << k;
        EXPECT_NEAR(buffer.minimumCurve[k], -envelope(middle), 0.05) << k;
    }
    EXPECT_EQ(buffer.flags[4], 1) << "the pulse 5000 samples in";
    EXPECT_EQ(buffer.flags[39], 1) << "the pulse 40000 samples in";
    EXPECT_EQ(std::count(buffer.flags.begin(), buffer.flags.begin() + 64, 1), 2);
    // The record lasts one second, a full swell, so it contains the highest amplitude of 1.5.
    EXPECT_NEAR(buffer.maximum, 1.5, 0.05);
    EXPECT_NEAR(buffer.minimum, -1.5, 0.05);
}

TEST_F(LowSpeedBearing, TriggeredRecordWithPretriggerOrDelay)
{
    struct Case {
        int32_t pretrigger;
        int32_t offset;
    };
    // 25 % of 64 intervals is 16; a delay shows as a negative trigger position.
    const Case cases[] = { { 25, 16 }, { -25, -16 }, { 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pretrigger);
        Measurement m(k6200::DataTypeZelt);
        zelt(m);
        Rig rig(16384);
        rig.setSignal(0, signal);
        // The trigger in interval 100: with 16 intervals of history the record starts at 84,
        // delayed by 16 it starts at 117 (the counter must exceed the delay).
        rig.setTriggers({ 100 * 1024 + 10 });
        rig.start(3, c.pretrigger);
        DataProcessorZelt bearing;
        ASSERT_TRUE(initAndStart(bearing, m, rig));
        EXPECT_EQ(bearing.resultHeader().triggerPosition, c.offset);
        ASSERT_TRUE(rig.runUntilComplete(bearing, 16));
        const auto& buffer = m.as<k6200::DataBufferZelt>();
        EXPECT_EQ(buffer.header.triggerPosition, c.offset);
        const int64_t first = c.pretrigger > 0 ? 84 : (c.pretrigger < 0 ? 117 : 100);
        const double middle = (first + 0.5) * 1024 / kUnitRate;
        EXPECT_NEAR(buffer.maximumCurve[0], envelope(middle), 0.03);
        // The end is rounded up to whole blocks. From interval 84 the record ends at 148 * 1024 =
        // 151552, which takes 10 blocks; from 117 it takes 12 and from 100 it takes 11.
        EXPECT_EQ(rig.samplesRun(), ((first + 64) * 1024 + 16383) / 16384 * 16384) << "the record's last interval ends it";
    }
}

TEST_F(LowSpeedBearing, RatesWithoutWholeIntervalsAreRefused)
{
    // A rate of 0 gives no interval length at all, and 131072 would give half a unit sample per
    // interval.
    for (float rate : { 0.0f, 131072.0f }) {
        SCOPED_TRACE(rate);
        Measurement m(k6200::DataTypeZelt);
        // The definition must be valid at first, or Init would not get as far as the change below.
        zelt(m);
        Rig rig;
        rig.start(0);
        DataProcessorZelt bearing;
        int32_t status = -1;
        std::vector<std::wstring> errors;
        std::vector<std::wstring> warnings;
        ASSERT_TRUE(bearing.Init(m.buffer.get(), RunInputs::current(), status, errors, warnings));
        // Changed behind the definition checks' back: the set-up itself refuses it.
        m.params().setZeltSamplingRate(&rate);
        EXPECT_FALSE(bearing.Start(&rig.bank, 0));
        // A processor whose Start failed can still be handed a block, and it must not store a
        // result then.
        rig.runBlock({ &bearing });
        EXPECT_FALSE(m.buffer->hasResult);
    }
}
