/*
 * Checks alarm zones, polarity, combination, delays, retries and the hold flag of a relay without
 * a board or real waiting. RelayRig joins a relay to measurements of its own; a test stores values
 * with set(), calls poll() with a time of its choice and compares the recorded commands or the
 * acknowledged state. A relay sends only when its wanted state changes or was not acknowledged, so
 * the list of commands also shows which polls were silent.
 */
#include "online/board/OnlineRelay.h"

#include <gtest/gtest.h>

#include "core/result/ResultStatus.h"
#include "core/util/NoValue.h"
#include "online/tests/OnlineTestBuffers.h"

namespace {

using k6200::AlarmLimits;
using k6200::OnlineRelay;
using k6200::RelayAssignment;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The first pair is the inner low and high limit, the second pair the outer low and high one,
// unset unless given.
AlarmLimits limits(double l1, double l2, double l3 = kNoValue, double l4 = kNoValue)
{
    AlarmLimits result;
    result.limits = { l1, l2, l3, l4 };
    return result;
}

// Active in the zones of limits 1 and 2.
RelayAssignment outsideLimits(uint32_t relay = 3)
{
    RelayAssignment assignment;
    assignment.relay = relay;
    assignment.zones = { 0, 1, 1, 0, 0 };
    return assignment;
}

// The defaults describe the plainest relay: no delays, no hold, one active alarm is enough, and
// active means energised.
k6200::OnlineRelayConfig config(uint32_t onDelay = 0, uint32_t offDelay = 0, bool hold = false, uint32_t combination = 1,
    uint32_t polarity = 1)
{
    k6200::OnlineRelayConfig c;
    c.settings.word1 = 3;
    c.settings.word2 = onDelay;
    c.settings.word3 = offDelay;
    c.settings.flag = hold ? 1 : 0;
    c.settings.word4 = combination;
    c.settings.word5 = polarity;
    c.command = "REL:3=?;";
    // Index of the question mark in "REL:3=?;", which the relay replaces by the state.
    c.statePosition = 6;
    return c;
}

// A relay with its alarms on overall values, polled with a clock the test moves.
class RelayRig {
public:
    explicit RelayRig(const k6200::OnlineRelayConfig& c, int alarms = 1)
        : relay(c)
    {
        for (int i = 0; i < alarms; ++i) {
            values.push_back(online_test::makeMeasurement(static_cast<uint32_t>(i + 1), k6200::DataTypeWideband));
            // The alarm works on a raw pointer, so the rig keeps the measurement for as long as
            // the relay is polled. With limits 2 and 5 it is active at 2 or less and at 5 or more.
            relay.addAlarm(std::make_unique<k6200::OnlineRelayAlarmStatic>(
                values.back().buffer.get(), limits(2.0, 5.0), outsideLimits()));
        }
    }

    void set(double value, size_t alarm = 0, uint32_t status = 0)
    {
        online_test::storeValue(*values[alarm].buffer, online_test::at(0), value, status);
    }
    // One poll at the given time; the commands sent go to `sent`.
    void poll(double atSeconds)
    {
        // Times are offsets from one fixed start, so a delay of seconds passes without sleeping;
        // milliseconds allow steps such as 5.5 s.
        relay.update(start + milliseconds(static_cast<int64_t>(atSeconds * 1000)), [this](const std::string& command) {
            sent.push_back(command);
            return acknowledge;
        });
    }

    OnlineRelay relay;
    std::vector<online_test::Measurement> values;
    OnlineRelay::Clock::time_point start = OnlineRelay::Clock::now();
    std::vector<std::string> sent;
    bool acknowledge = true;
};

TEST(OnlineRelayTest, ZonesAreTestedFromTheOutermostLimit)
{
    struct Case {
        double value;
        AlarmLimits limits;
        uint32_t zone;
    };
    // A value equal to a limit counts as beyond it. The rows with four limits use values that also
    // meet an inner limit, so they fail if the inner ones are tested first.
    const Case cases[] = {
        { 3.0, limits(2, 5), 0 },
        { 5.0, limits(2, 5), 2 },
        { 2.0, limits(2, 5), 1 },
        { 9.0, limits(2, 5, 0, 8), 4 },
        { -1.0, limits(2, 5, 0, 8), 3 },
        { 9.0, limits(kNoValue, kNoValue, kNoValue, kNoValue), 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(k6200::alarmZone(c.value, c.limits), c.zone) << c.value;
    }
}

TEST(OnlineRelayTest, ValuesOutsideTheLimitsActivateTheRelay)
{
    RelayRig rig(config());
    rig.poll(0);
    EXPECT_TRUE(rig.sent.empty()) << "no verdict without a result";
    rig.set(3.0);
    // An inactive verdict is no change for a new relay, but the board's state is unknown, so the
    // idle state is sent once.
    rig.poll(1);
    rig.set(6.0);
    rig.poll(2);
    rig.set(1.0);
    // From 6 to 1 the value moves from zone 2 to zone 1; both are alarm zones, so this poll sends
    // nothing.
    rig.poll(3);
    rig.set(3.0);
    rig.poll(4);
    EXPECT_EQ(rig.sent, (std::vector<std::string> { "REL:3=0;", "REL:3=1;", "REL:3=0;" }));
    // A faulty sensor gives no verdict: the relay keeps its state.
    rig.set(9.0, 0, ResultStatus::IcpError1);
    // Without the fault, 9 would activate the relay and add a fourth command.
    rig.poll(5);
    EXPECT_EQ(rig.sent.size(), 3u);
}

TEST(OnlineRelayTest, PolarityZeroDeEnergisesAnActiveRelay)
{
    // With polarity 0 the idle relay is energised, so the same values give the opposite states.
    RelayRig rig(config(0, 0, false, 1, 0));
    rig.set(3.0);
    rig.poll(0);
    rig.set(6.0);
    rig.poll(1);
    EXPECT_EQ(rig.sent, (std::vector<std::string> { "REL:3=1;", "REL:3=0;" }));
}

TEST(OnlineRelayTest, CombinationDecidesBetweenTwoAlarms)
{
    RelayRig any(config(0, 0, false, 1), 2);
    any.set(6.0, 0);
    any.set(3.0, 1);
    any.poll(0);
    EXPECT_EQ(any.relay.state(), OnlineRelay::Energised) << "one active alarm suffices";

    RelayRig all(config(0, 0, false, 0), 2);
    // The first alarm is active and only the second is not, so the relay has to look past the
    // first verdict.
    all.set(6.0, 0);
    all.set(3.0, 1);
    all.poll(0);
    EXPECT_EQ(all.relay.state(), OnlineRelay::DeEnergised) << "one inactive alarm releases";
}

TEST(OnlineRelayTest, OnDelayWaitsForAnUninterruptedAlarm)
{
    RelayRig rig(config(5));
    rig.set(3.0);
    rig.poll(0);
    rig.set(6.0);
    // Starts the 5 s delay; at 5 s only 4 s have passed.
    rig.poll(1);
    rig.poll(5);
    rig.set(3.0);
    // The inactive verdict stops the timer, so the alarm at 6 s starts a full new delay.
    rig.poll(5.5);
    rig.set(6.0);
    rig.poll(6);
    // Exactly 5 s after the restart, which is not yet more than the delay; the poll at 11.1 s is.
    rig.poll(11);
    EXPECT_EQ(rig.relay.state(), OnlineRelay::DeEnergised) << "interrupted at 5.5 s, restarted at 6 s";
    rig.poll(11.1);
    EXPECT_EQ(rig.relay.state(), OnlineRelay::Energised);
}

TEST(OnlineRelayTest, RefusedCommandIsSentAgain)
{
    RelayRig rig(config());
    rig.set(6.0);
    rig.acknowledge = false;
    rig.poll(0);
    rig.acknowledge = true;
    // The verdict is the same as before, so only the missing acknowledgement can cause this second
    // command.
    rig.poll(1);
    EXPECT_EQ(rig.sent, (std::vector<std::string> { "REL:3=1;", "REL:3=1;" }));
    EXPECT_EQ(rig.relay.state(), OnlineRelay::Energised);
}

TEST(OnlineRelayTest, HeldAlarmSurvivesReconnectionsButNotANewRun)
{
    RelayRig rig(config(0, 0, true));
    rig.set(6.0);
    rig.poll(0);
    rig.set(3.0);
    rig.poll(1);
    EXPECT_EQ(rig.relay.state(), OnlineRelay::Energised) << "held after the value came back";

    // The board reconnects or reports a reset: the held state is sent again, not dropped.
    rig.relay.reset(true);
    // Cleared so that the comparison sees only what the reset causes.
    rig.sent.clear();
    // The value is still 3, inside the limits, so the energised state can only come from the kept
    // alarm.
    rig.poll(2);
    EXPECT_EQ(rig.sent, (std::vector<std::string> { "REL:3=1;" }));

    rig.relay.reset(false);
    rig.sent.clear();
    // With the held alarm dropped, the inactive verdict decides and the relay is sent to idle.
    rig.poll(3);
    EXPECT_EQ(rig.sent, (std::vector<std::string> { "REL:3=0;" }));
}

} // namespace
