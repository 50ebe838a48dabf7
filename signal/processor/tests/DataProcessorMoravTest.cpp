/*
 * Runs the fault expert on a pure sine and checks the record it leaves in the buffer. The first
 * test supplies a tacho, so the vibration can be assigned to the running speed and a verdict read
 * out. The second leaves the tacho out and expects the overall value without a division into
 * faults. The record is decoded from the buffer's raw block after completion, while speed and
 * status come from the header.
 */
#include "core/buffer/DataBufferMorav.h"
#include "core/result/ResultStatus.h"
#include "signal/morav/MoravReadout.h"
#include "signal/morav/MoravRecord.h"
#include "signal/morav/MoravRules.h"
#include "signal/processor/DataProcessorMorav.h"
#include "signal/processor/tests/ProcessorFixture.h"
#include "text/sections/MoravTexts.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace processor_testing;

namespace {

class FaultSourceExpert : public testing::Test {
protected:
    void SetUp() override { resetInstrument(); }
    void TearDown() override { resetInstrument(); }
};

} // namespace

TEST_F(FaultSourceExpert, UnbalanceOfAShaftAt1500Rpm)
{
    // 3 mm/s RMS at the running speed of 25 Hz: the velocity is twice its 1500 rpm limit and all
    // of it lies on 1x. The rig's sensors give velocity only, so the expert runs without its
    // acceleration value.
    Measurement m(k6200::DataTypeMorav);
    const double shaft = double { kUnitRate } / 2621;
    Rig rig;
    // The peak is 3 x sqrt(2) = 4.24, which makes the RMS 3.0.
    rig.setSignal(0, sine(shaft, 3.0 * std::sqrt(2.0)));
    rig.setTacho(shaft);
    rig.start(0);
    DataProcessorMorav morav;
    ASSERT_TRUE(initAndStart(morav, m, rig));
    rig.settle(2);
    ASSERT_TRUE(rig.runUntilComplete(morav, 24));
    auto& buffer = m.as<k6200::DataBufferMorav>();
    const MoravRecord record = MoravRecord::read(buffer.block);
    // The limits are looked up with the measured speed, about 25.004 x 60 = 1500.3 rpm, not with
    // the nominal 1500, so that they can be compared exactly.
    const double rpm = buffer.header.speed * 60.0;
    EXPECT_NEAR(rpm, 1500.0, 1.0);
    EXPECT_NEAR(record.value1, 3.0, 0.03);
    EXPECT_EQ(record.value2, 0.0);
    EXPECT_DOUBLE_EQ(record.limit1, moravLimit(MoravCurve::Velocity, rpm));
    EXPECT_DOUBLE_EQ(record.limit2, moravLimit(MoravCurve::Acceleration, rpm));
    EXPECT_NEAR(record.unbalance, 3.0, 0.05);
    // A single component cannot exceed the overall value it is part of.
    EXPECT_LE(record.unbalance, record.value1);
    EXPECT_EQ(record.misalignment, 0.0);
    EXPECT_EQ(record.looseness, 0.0);
    EXPECT_LT(record.other, 0.3);
    EXPECT_NEAR(record.barValue1, 170, 2);
    EXPECT_EQ(record.barValue2, 0);
    EXPECT_EQ(record.reserved, kNoValue);
    MoravReadout readout(buffer);
    // The bar may land on either side of 170 within its tolerance, so the expected condition
    // follows the measured bar; the fault named below it is unbalance in both cases.
    EXPECT_EQ(readout.verdict(),
        (record.barValue1 >= 170 ? MoravTexts.ConditionDanger.str() : MoravTexts.ConditionWarning.str()) + L"\n"
            + MoravTexts.Unbalance.str());
    EXPECT_EQ(buffer.header.status & ResultStatus::LowSpeed, 0u);
}

TEST_F(FaultSourceExpert, BelowOneHertzThereAreNoFaults)
{
    Measurement m(k6200::DataTypeMorav);
    Rig rig;
    // The same 25 Hz vibration, but without a tacho speed to relate it to.
    rig.setSignal(0, sine(25.0, 3.0));
    rig.start(0);
    DataProcessorMorav morav;
    ASSERT_TRUE(initAndStart(morav, m, rig));
    rig.settle(2);
    ASSERT_TRUE(rig.runUntilComplete(morav, 24));
    auto& buffer = m.as<k6200::DataBufferMorav>();
    const MoravRecord record = MoravRecord::read(buffer.block);
    EXPECT_NE(buffer.header.status & ResultStatus::LowSpeed, 0u);
    // The overall value does not depend on the speed: a peak of 3 gives about 2.12 RMS.
    EXPECT_GT(record.value1, 1.0);
    // Without a usable speed the fault shares read zero, including the remainder, although there
    // is vibration.
    EXPECT_EQ(record.unbalance, 0.0);
    EXPECT_EQ(record.misalignment, 0.0);
    EXPECT_EQ(record.looseness, 0.0);
    EXPECT_EQ(record.other, 0.0);
}
