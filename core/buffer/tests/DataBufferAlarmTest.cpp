/*
 * Checks how the value, speed, binary and amplitude buffers judge a result against an alarm
 * condition. AlarmFixture binds a buffer to its node, store hands in a result with chosen status
 * bits, and checkLimits weighs the current value and that status. The buffer works on the caller's
 * condition through a pointer, so the condition must live as long as it is being checked.
 */
#include <gtest/gtest.h>

#include "core/buffer/DataBufferAps.h"
#include "core/buffer/DataBufferBinary.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/buffer/tests/BufferFixture.h"
#include "core/result/AlarmCondition.h"
#include "core/result/ResultStatus.h"

using namespace buffer_testing;
using namespace k6200;

namespace {

// With a threshold of 5.0, a value of 4.0 passes and 6.0 fails.
AlarmCondition notAbove(double threshold)
{
    AlarmCondition condition;
    condition.mode = AlarmCondition::ModeNotAbove;
    condition.threshold = threshold;
    return condition;
}

template <typename Kind> struct AlarmFixture {
    // Declared before the buffer and so destroyed after it, because the buffer refers to this
    // node.
    TreeNode node;
    Kind buffer;

    explicit AlarmFixture(DataType type)
    {
        makeMeasurementNode(node, type);
        buffer.bind(&node);
    }

    void store(uint32_t status = 0)
    {
        // The buffer's lock is held while the result is stored; the tests call checkLimits without
        // it.
        std::lock_guard guard(buffer);
        buffer.storeResult(processorHeader(buffer, 1, status), true);
    }
};

TEST(AlarmTest, StaticValueIsTestedOnlyWhenAConditionIsSet)
{
    AlarmFixture<DataBufferStatic> f(DataTypeWideband);
    // With no condition set nothing can fail, so this passes even before there is a result.
    EXPECT_TRUE(f.buffer.checkLimits());

    AlarmCondition condition = notAbove(5.0);
    ASSERT_TRUE(f.buffer.setLimitChecker(&condition));
    EXPECT_FALSE(f.buffer.checkLimits()) << "no result yet";

    struct Case {
        double value;
        uint32_t status;
        bool passes;
    };
    // An overload or ICP error fails a value of 4.0 that is within the threshold; an unstable
    // speed does not.
    const Case cases[] = {
        { 4.0, 0, true },
        { 6.0, 0, false },
        { 4.0, ResultStatus::Overload1, false },
        { 4.0, ResultStatus::IcpError2, false },
        { 4.0, ResultStatus::UnstableSpeed, true },
    };
    for (const Case& c : cases) {
        f.buffer.value = c.value;
        f.store(c.status);
        EXPECT_EQ(f.buffer.checkLimits(), c.passes) << c.value << " status " << c.status;
    }

    // Alters the condition the buffer already points to, without a second setLimitChecker.
    // ModeNone switches the test off, so 100.0 passes against a threshold of 5.0.
    condition.mode = AlarmCondition::ModeNone;
    f.buffer.value = 100.0;
    EXPECT_TRUE(f.buffer.checkLimits());
}

TEST(AlarmTest, StandingMachineReadsAsSpeedZero)
{
    AlarmFixture<DataBufferStatic> f(DataTypeSpeed);
    AlarmCondition condition = notAbove(5.0);
    f.buffer.setLimitChecker(&condition);
    f.buffer.value = 100.0;
    // LowSpeed makes a speed measurement count as 0, so the stored 100.0 passes. An overload on
    // top of it still fails.
    f.store(ResultStatus::LowSpeed);
    EXPECT_TRUE(f.buffer.checkLimits());
    f.store(ResultStatus::LowSpeed | ResultStatus::Overload1);
    EXPECT_FALSE(f.buffer.checkLimits());

    AlarmFixture<DataBufferStatic> overall(DataTypeWideband);
    overall.buffer.setLimitChecker(&condition);
    overall.buffer.value = 1.0;
    // For a wideband value LowSpeed is a failure, even though 1.0 is below the threshold.
    overall.store(ResultStatus::LowSpeed);
    EXPECT_FALSE(overall.buffer.checkLimits());
}

TEST(AlarmTest, BinaryInputAndAmplitudeAreTested)
{
    AlarmFixture<DataBufferBinary> binary(DataTypeBinaryInput);
    AlarmCondition wantsOff = notAbove(0.0);
    ASSERT_TRUE(binary.buffer.setLimitChecker(&wantsOff));
    binary.buffer.value = 0;
    binary.store();
    EXPECT_EQ(binary.buffer.checkLimits(), wantsOff.testState(0));
    binary.buffer.value = 1;
    EXPECT_EQ(binary.buffer.checkLimits(), wantsOff.testState(1));
    // Gives the comparisons above their meaning: if both states had the same answer, a buffer that
    // ignored its value would pass too.
    EXPECT_NE(wantsOff.testState(0), wantsOff.testState(1));

    AlarmFixture<DataBufferAps> aps(DataTypeAps);
    AlarmCondition condition = notAbove(2.0);
    ASSERT_TRUE(aps.buffer.setLimitChecker(&condition));
    aps.buffer.amplitude = 1.0;
    // Only the amplitude is compared: a phase of 300.0 is far above the threshold of 2.0 and the
    // check still passes.
    aps.buffer.phase = 300.0;
    aps.store();
    EXPECT_TRUE(aps.buffer.checkLimits());
    aps.buffer.amplitude = 3.0;
    EXPECT_FALSE(aps.buffer.checkLimits());
}

TEST(AlarmTest, OtherKindsTakeNoCondition)
{
    TreeNode node;
    makeMeasurementNode(node, DataTypeSpec);
    auto buffer = CreateDataBuffer(&node);
    AlarmCondition condition = notAbove(0.0);
    // The refused condition must have no effect, so the check after it passes.
    EXPECT_FALSE(buffer->setLimitChecker(&condition));
    EXPECT_TRUE(buffer->checkLimits());
}

} // namespace
