/*
 * Checks how a loop chooses its current and when it sends the command. The first test goes through
 * values and status bits in a table, calling output() directly; the second plays the board with a
 * callback that records each command and refuses or accepts it.
 */
#include "online/board/OnlineLoop.h"

#include <optional>

#include <gtest/gtest.h>

#include "core/result/ResultStatus.h"
#include "online/tests/OnlineTestBuffers.h"

namespace {

using k6200::OnlineLoop;

// 0 to 10 mm/s onto 4 to 20 mA; faults and overloads have outputs of their own.
k6200::OnlineLoopConfig loopConfig(double faultOutput = 3.5, double overloadOutput = 24.0)
{
    // Gives a slope of 1.6 mA per unit and an offset of 4 mA.
    k6200::OnlineLoopConfig c;
    c.settings.flag = 1;
    c.settings.value1 = 0.0;
    c.settings.value2 = 10.0;
    c.settings.value3 = 4.0;
    c.settings.value4 = 20.0;
    c.settings.value5 = faultOutput;
    c.settings.value6 = overloadOutput;
    c.format = "AO0=%.3f;";
    return c;
}

TEST(OnlineLoopTest, OutputFollowsTheValueItsStatusAndTheBoardsRange)
{
    struct Case {
        const char* what;
        double value;
        uint32_t status;
        double faultOutput;
        double overloadOutput;
        double milliamps;
    };
    // The value 5 alone would give 12 mA, so the fault and overload rows show that the status goes
    // before the value. Outputs of 3.5 and 24 lie on the bounds and pass unchanged, while 2 and 30
    // lie outside and are replaced.
    const Case cases[] = {
        { "between the limits: linear", 2.5, 0, 3.5, 24.0, 8.0 },
        { "above the high limit", 12.0, 0, 3.5, 24.0, 20.0 },
        { "below the low limit", -1.0, 0, 3.5, 24.0, 4.0 },
        { "sensor fault", 5.0, ResultStatus::IcpError1, 3.5, 24.0, 3.5 },
        { "sensor fault before an overload", 5.0, ResultStatus::IcpError1 | ResultStatus::Overload1,
            3.5, 24.0, 3.5 },
        { "overload", 5.0, ResultStatus::Overload2, 3.5, 24.0, 24.0 },
        { "fault output below what the board takes", 5.0, ResultStatus::IcpError2, 2.0, 24.0, 3.75 },
        { "overload output above what the board takes", 5.0, ResultStatus::Overload1, 3.5, 30.0, 22.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new buffer and loop for each row, so each also starts without a result.
        auto value = online_test::makeMeasurement(1, k6200::DataTypeWideband);
        OnlineLoop loop(loopConfig(c.faultOutput, c.overloadOutput));
        loop.bind(value.buffer.get());
        double milliamps = 0.0;
        EXPECT_FALSE(loop.output(milliamps)) << "no result, no output";
        online_test::storeValue(*value.buffer, online_test::at(0), c.value, c.status);
        ASSERT_TRUE(loop.output(milliamps));
        EXPECT_DOUBLE_EQ(milliamps, c.milliamps);
    }
}

TEST(OnlineLoopTest, CommandIsSentUntilTheBoardAcknowledgesIt)
{
    auto value = online_test::makeMeasurement(1, k6200::DataTypeWideband);
    OnlineLoop loop(loopConfig());
    loop.bind(value.buffer.get());
    std::vector<std::string> sent;
    bool acknowledge = false;
    // Captures the flag by reference, so changing it later changes the board's reply.
    const OnlineLoop::Send send = [&](const std::string& command) {
        sent.push_back(command);
        return acknowledge;
    };
    loop.update(send);
    EXPECT_TRUE(sent.empty());

    online_test::storeValue(*value.buffer, online_test::at(0), 5.0);
    // Refused, so the loop does not remember the command and the next update sends it again.
    loop.update(send);
    acknowledge = true;
    loop.update(send);
    // The text equals the acknowledged one, so this update adds nothing and two commands remain.
    loop.update(send);
    EXPECT_EQ(sent, (std::vector<std::string> { "AO0=12.000;", "AO0=12.000;" }));
    loop.forget();
    loop.update(send);
    EXPECT_EQ(sent.size(), 3u) << "a board whose outputs are unknown gets the command again";
}

} // namespace
