/*
 * Feeds constant voltages to the DC processors and checks the converted values, their averaging,
 * the trigger modes and the two-probe centre line. The fixture gives both probes a sensitivity and
 * an offset, so a test picks a gap and sets the voltage to 100 + 8 x gap. Blocks have 1024 samples
 * and yield one value per channel, which makes the averages countable by hand. Probe settings live
 * in the shared instrument state and are reset around each test.
 */
#include "core/buffer/DataBufferGaps.h"
#include "core/buffer/DataBufferStatic.h"
#include "platform/FsPath.h"
#include "signal/processor/DataProcessorDc.h"
#include "signal/processor/tests/ProcessorFixture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

using namespace processor_testing;

namespace {

class DcInputs : public testing::Test {
protected:
    void SetUp() override
    {
        resetInstrument();
        // Probes of 8 mV per micrometre with 100 mV offset, at 45 and 135 degrees.
        for (int channel = 0; channel < 2; ++channel) {
            // The probe is copied, changed and stored again, so settings not named here keep their
            // values from the reset.
            k6200::SensorDC probe = *unit().dcSensor(channel);
            probe.unit = micrometre;
            probe.sensitivity = 8.0f;
            probe.offset = 100.0f;
            probe.angle = channel == 0 ? 45.0f : 135.0f;
            k6200::InstrumentState::instance().setDcSensor(channel, probe);
        }
    }
    void TearDown() override { resetInstrument(); }

    static void inMicrometres(Measurement& m, uint8_t averages)
    {
        m.params().setUnit(&micrometre);
        m.params().setAverageCount(&averages);
        m.rebind();
    }

    // Static storage keeps the address given to the parameters valid for longer than any
    // measurement in these tests.
    static inline const k6200::Unit micrometre { k6200::UnitMetre, k6200::PrefixMicro };
};

} // namespace

TEST_F(DcInputs, EveryValueFinishesASingleAverage)
{
    // Declared first and so destroyed last: the directory outlives the processor that writes into
    // it.
    testing_support::TempDir temp;
    Measurement m(k6200::DataTypeDc);
    inMicrometres(m, 1);
    Rig rig(1024);
    rig.start(0);
    DataProcessorDc dc;
    ASSERT_TRUE(initAndStart(dc, m, rig));
    ASSERT_TRUE(dc.openValueFile(platform::widePath(temp.path())));
    // The voltages stand for gaps of (180 - 100) / 8 = 10 and (260 - 100) / 8 = 20 um. With an
    // average count of 1 the processor has to be complete after both blocks and start afresh in
    // between.
    for (double millivolts : { 180.0, 260.0 }) {
        rig.dc[0] = millivolts;
        rig.runBlock({ &dc });
        EXPECT_TRUE(dc.isComplete());
        EXPECT_DOUBLE_EQ(m.as<k6200::DataBufferStatic>().value, (millivolts - 100.0) / 8.0);
        EXPECT_EQ(m.buffer->header.averages, 1);
    }
    std::ifstream file(temp.path() / "00007.txt");
    double written = 0.0;
    // The first number in the file is the second value, so it has replaced the 10 written before.
    // The processor still exists here, so the value must reach the file without waiting for its
    // end.
    file >> written;
    EXPECT_DOUBLE_EQ(written, 20.0);
}

TEST_F(DcInputs, IntermediateAveragesAreStored)
{
    Measurement m(k6200::DataTypeDc);
    inMicrometres(m, 4);
    Rig rig(1024);
    rig.start(0);
    DataProcessorDc dc;
    ASSERT_TRUE(initAndStart(dc, m, rig));
    std::vector<int> averages;
    std::vector<double> values;
    std::vector<bool> complete;
    // The stored value is the running mean: 10, then 30 / 2 = 15, 60 / 3 = 20 and 100 / 4 = 25.
    // The fifth gap begins a new average, so 90 appears undiluted with a count of 1.
    for (double gap : { 10.0, 20.0, 30.0, 40.0, 90.0 }) {
        rig.dc[0] = 100.0 + 8.0 * gap;
        rig.runBlock({ &dc });
        averages.push_back(m.buffer->header.averages);
        values.push_back(m.as<k6200::DataBufferStatic>().value);
        complete.push_back(dc.isComplete());
    }
    EXPECT_EQ(averages, (std::vector<int> { 1, 2, 3, 4, 1 }));
    EXPECT_EQ(values, (std::vector<double> { 10, 15, 20, 25, 90 }));
    EXPECT_EQ(complete, (std::vector<bool> { false, false, false, true, false }));
}

// Needs three values in both modes. With re-arming they come from blocks 0, 3 and 6, which makes 7
// blocks; with a gate that stays open they come from blocks 0, 1 and 2, which makes 3.
TEST_F(DcInputs, RetriggerModeTakesEachValueOnItsTrigger)
{
    struct Case {
        int32_t triggerMode;
        int blocks;
    };
    // Triggers only in every third block: re-arming waits for each, otherwise the gate stays open.
    const Case cases[] = { { 4, 7 }, { 1, 3 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.triggerMode);
        Measurement m(k6200::DataTypeDc);
        inMicrometres(m, 3);
        Rig rig(1024);
        std::vector<int64_t> marks;
        for (int64_t block = 0; block < 30; block += 3) {
            // Sample 100 puts the mark well inside its block, away from the boundary to the one
            // before.
            marks.push_back(block * 1024 + 100);
        }
        rig.setTriggers(marks);
        rig.start(c.triggerMode);
        DataProcessorDc dc;
        ASSERT_TRUE(initAndStart(dc, m, rig));
        int blocks = 0;
        // The limit matches the 30 blocks that the marks cover, so a processor that misses its
        // triggers fails the count instead of looping on.
        while (!dc.isComplete() && blocks < 30) {
            rig.runBlock({ &dc });
            ++blocks;
        }
        EXPECT_EQ(blocks, c.blocks);
    }
}

TEST_F(DcInputs, CentreLineFromTwoProbes)
{
    Measurement m(k6200::DataTypeCenterLine);
    inMicrometres(m, 2);
    Rig rig(1024);
    rig.start(0);
    DataProcessorGaps gaps;
    ASSERT_TRUE(initAndStart(gaps, m, rig));
    EXPECT_EQ(gaps.valueCount(), 2u);
    // The gaps average to (30 + 50) / 2 = 40 on the first probe and (10 + 30) / 2 = 20 on the
    // second.
    rig.dc[0] = 100.0 + 8.0 * 30.0;
    rig.dc[1] = 100.0 + 8.0 * 10.0;
    rig.runBlock({ &gaps });
    EXPECT_FALSE(gaps.isComplete());
    rig.dc[0] = 100.0 + 8.0 * 50.0;
    rig.dc[1] = 100.0 + 8.0 * 30.0;
    rig.runBlock({ &gaps });
    ASSERT_TRUE(gaps.isComplete());
    const auto& buffer = m.as<k6200::DataBufferGaps>();
    EXPECT_DOUBLE_EQ(buffer.a, 40.0);
    EXPECT_DOUBLE_EQ(buffer.b, 20.0);
    EXPECT_EQ(buffer.header.averages, 2);
    // The two-probe transform of the averaged gaps with the probes' mounting angles.
    const double a = 45.0 * std::numbers::pi / 180.0;
    const double b = 135.0 * std::numbers::pi / 180.0;
    // With the probes a quarter turn apart sin(a - b) is -1, which gives x = -42.43 and y =
    // -14.14. The divisor shrinks as the two angles approach each other, so the probes need a
    // minimum separation.
    EXPECT_NEAR(buffer.x, (20.0 * std::cos(a) - 40.0 * std::cos(b)) / std::sin(a - b), 1e-9);
    EXPECT_NEAR(buffer.y, (40.0 * std::sin(b) - 20.0 * std::sin(a)) / std::sin(a - b), 1e-9);
}

TEST_F(DcInputs, ProbesTooCloseAreRefused)
{
    k6200::SensorDC probe = *unit().dcSensor(1);
    // The first probe stays at 45 degrees from the fixture, which leaves just 15 degrees between
    // them.
    probe.angle = 60.0f;
    k6200::InstrumentState::instance().setDcSensor(1, probe);
    Measurement m(k6200::DataTypeCenterLine);
    inMicrometres(m, 1);
    DataProcessorGaps gaps;
    // Starts at a value other than the expected one, so that the 5 must come from Init. Init is
    // called directly here because the test looks at its status as well as its refusal.
    int32_t status = -1;
    std::vector<std::wstring> errors;
    std::vector<std::wstring> warnings;
    EXPECT_FALSE(gaps.Init(m.buffer.get(), RunInputs::current(), status, errors, warnings));
    EXPECT_EQ(status, 5);
}
