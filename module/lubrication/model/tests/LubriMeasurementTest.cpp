/*
 * Checks the greasing decisions as plain functions, then the life of a reference over two runs.
 * The second part needs no device: the fixture writes levels straight into the level buffer and
 * lets poll pick them up as it would during a measurement.
 */
#include "module/lubrication/model/LubriMeasurement.h"

#include <gtest/gtest.h>

#include <mutex>

#include "core/buffer/DataBufferStatic.h"
#include "core/result/ResultHeader.h"

namespace {

TEST(LubriDecisions, StateByLevelAndReference)
{
    struct Case {
        bool refreshAll;
        bool hasValue;
        double level;
        double reference;
        lubri::State state;
    };
    // The rows follow the order of the tests in decideState: the first two carry a level and
    // reference that would otherwise give GreaseFast, so they show that refreshAll and a missing
    // value win over the percentage.
    const Case cases[] = {
        { true, true, 0.9, 1.0, lubri::Refreshed },
        { false, false, 0.9, 1.0, lubri::NoValue },
        { false, true, 0.7, 1.0, lubri::GreaseFast }, // 70 %
        { false, true, 0.5, 1.0, lubri::Grease },
        { false, true, 0.3, 1.0, lubri::Greased }, // 30 %
        { false, true, 0.2, 0.25, lubri::Greased }, // 80 %, but below the low level
        { false, true, 0.5, 0.0, lubri::Greased }, // no reference
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lubri::decideState(c.refreshAll, c.hasValue, c.level, c.reference), c.state)
            << c.level << " of " << c.reference;
    }
    EXPECT_DOUBLE_EQ(lubri::ratio(true, 0.7, 1.0), 70.0);
    EXPECT_EQ(lubri::ratio(false, 0.7, 1.0), 0.0);
    EXPECT_EQ(lubri::ratio(true, 0.7, 0.0), 0.0);
    EXPECT_EQ(lubri::blinkPeriodMs(lubri::GreaseFast), 200);
    EXPECT_EQ(lubri::blinkPeriodMs(lubri::Grease), 600);
    EXPECT_EQ(lubri::blinkPeriodMs(lubri::Greased), 0);
}

class LubriRun : public ::testing::Test {
protected:
    // A level result stamped with a time of its own.
    void measure(double level)
    {
        k6200::DataBufferStatic& buffer = lubri.levelBuffer();
        std::lock_guard guard(buffer);
        buffer.value = level;
        ResultHeader header;
        header.averages = 1;
        // Each result needs a time of its own, since poll recognises a new one by its time; a
        // repeated stamp would be passed over.
        header.acquisitionTime = FILETIME { ++tick, 0 };
        buffer.storeResult(header, false);
    }

    LubriMeasurement lubri;
    uint32_t tick = 0;
};

TEST_F(LubriRun, TheFirstLevelIsTheReferenceUntilTheRunStartsOver)
{
    lubri.setup(2);
    EXPECT_EQ(lubri.channel(), 2);
    EXPECT_EQ(*lubri.levelNode().content.measurement()->params.getChannel1(), 2);
    EXPECT_EQ(lubri.buffers().size(), 2u);
    // Setup ends in a restart, which marks a new result, so the mark is cleared before checking
    // that an empty buffer brings none.
    lubri.clearNewResult();
    lubri.poll();
    EXPECT_FALSE(lubri.newResult()) << "no result yet";
    EXPECT_FALSE(lubri.hasValue());

    measure(1.0);
    lubri.poll();
    EXPECT_TRUE(lubri.newResult());
    EXPECT_DOUBLE_EQ(lubri.reference(), 1.0);
    lubri.clearNewResult();
    lubri.poll();
    EXPECT_FALSE(lubri.newResult()) << "the same result is taken once";

    // The second level changes level and ratio only: 0.7 against the kept 1.0 is 70 %.
    measure(0.7);
    lubri.poll();
    EXPECT_DOUBLE_EQ(lubri.level(), 0.7);
    EXPECT_DOUBLE_EQ(lubri.reference(), 1.0);
    EXPECT_DOUBLE_EQ(lubri.ratio(), 70.0);

    lubri.restart();
    EXPECT_FALSE(lubri.hasValue());
    EXPECT_EQ(lubri.reference(), 0.0);
    // Lower than both levels before, yet it becomes the reference, because the restart dropped the
    // old one.
    measure(0.4);
    lubri.poll();
    EXPECT_DOUBLE_EQ(lubri.reference(), 0.4);
}

} // namespace
