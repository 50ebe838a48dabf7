#include "core/buffer/DataBufferStatic.h"
#include "core/result/ResultStatus.h"
#include "core/util/NoValue.h"
#include "signal/processor/DataProcessorSpeed.h"
#include "signal/processor/tests/ProcessorFixture.h"

#include <gtest/gtest.h>

using namespace processor_testing;

namespace {

class Speeds : public testing::Test {
protected:
    void SetUp() override { resetInstrument(); }
    void TearDown() override { resetInstrument(); }

    static void inUnit(Measurement& m, k6200::UnitTypeIdEnum type)
    {
        const k6200::Unit unit(type);
        m.params().setUnit(&unit);
        m.rebind();
    }

    static double value(Measurement& m) { return m.as<k6200::DataBufferStatic>().value; }
};

} // namespace

TEST_F(Speeds, ConversionsOfTheTachoSpeed)
{
    struct Case {
        k6200::UnitTypeIdEnum unit;
        double expected;
    };
    const Case cases[] = {
        { k6200::UnitRpm, 1500.0 },
        { k6200::UnitHertz, 25.0 },
        { k6200::UnitCpm, 1500.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        Measurement m(k6200::DataTypeSpeed);
        inUnit(m, c.unit);
        Rig rig;
        rig.setTacho(25.0);
        rig.start(0);
        DataProcessorSpeed speed;
        ASSERT_TRUE(initAndStart(speed, m, rig));
        ASSERT_TRUE(rig.runUntilComplete(speed, 2));
        // A 25 Hz tacho gives 25 * 60 = 1500 in rpm or cpm. The tolerance is relative: 0.3 at 1500
        // and 0.005 at 25.
        EXPECT_NEAR(value(m), c.expected, c.expected * 2e-4) << "from the tacho marks";
    }
}

TEST_F(Speeds, ManualSpeedStandsInForNoSpeed)
{
    Measurement m(k6200::DataTypeSpeed);
    inUnit(m, k6200::UnitHertz);
    Rig rig;
    rig.setSpeed(0.0);
    rig.start(0);
    DataProcessorSpeed speed;
    ASSERT_TRUE(initAndStart(speed, m, rig));
    // Set after the start, yet before the first block that needs it; the rig's speed of 0 counts
    // as none.
    speed.manualSpeed = 12.5;
    ASSERT_TRUE(rig.runUntilComplete(speed, 1));
    EXPECT_EQ(value(m), 12.5);
}

TEST_F(Speeds, AveragesTakeOneValuePerBlock)
{
    Measurement m(k6200::DataTypeSpeed);
    const uint8_t averages = 5;
    m.params().setAverageCount(&averages);
    inUnit(m, k6200::UnitHertz);
    Rig rig(1024);
    rig.setSpeed(30.0);
    rig.start(0);
    DataProcessorSpeed speed;
    ASSERT_TRUE(initAndStart(speed, m, rig));
    std::vector<int> stored;
    for (int i = 0; i < 5; ++i) {
        rig.runBlock({ &speed });
        stored.push_back(m.buffer->header.averages);
    }
    // The fifth block both stores the fifth average and completes the measurement.
    EXPECT_EQ(stored, (std::vector<int> { 1, 2, 3, 4, 5 }));
    EXPECT_TRUE(speed.isComplete());
    EXPECT_EQ(value(m), 30.0);
}

TEST_F(Speeds, WithoutAnySpeedTheRunEndsOnceTheMeterChanged)
{
    Measurement m(k6200::DataTypeSpeed);
    inUnit(m, k6200::UnitHertz);
    Rig rig(1024);
    rig.start(0);
    DataProcessorSpeed speed;
    ASSERT_TRUE(initAndStart(speed, m, rig));
    rig.runBlocks({ &speed }, 3);
    EXPECT_FALSE(m.buffer->hasResult) << "waits while the tacho meter has not changed";
    // No speed is set here, so the processor keeps waiting until this flag says the meter has
    // changed; the next block then ends the run with a low-speed status and no value, instead of a
    // zero.
    rig.setPulseSeen(true);
    rig.runBlock({ &speed });
    EXPECT_TRUE(speed.isComplete());
    EXPECT_TRUE(hasLowSpeed(m.buffer->header.status));
    EXPECT_TRUE(isNoValue(value(m)));
}
