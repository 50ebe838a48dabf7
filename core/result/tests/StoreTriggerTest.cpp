/*
 * Drives the store trigger with made-up times and checks when it fires, at which time, and what it
 * counts in between. A trigger is configured, then started, and after that fed with ticks and
 * record sizes; once fired it stays so until acknowledged, and further input is not counted. Most
 * tests acknowledge the firing caused by the first start before they look at the limit they are
 * about. The last test does the feeding from a second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/result/StoreTrigger.h"
#include "testing/FileTimeSecond.h"

namespace {

using testing_support::kSecond;

// A time in May 2024. The check is an EXPECT because an ASSERT returns without a value and would
// not compile in a function that returns one.
FILETIME at(uint16_t day, uint16_t hour, uint16_t minute, uint16_t second)
{
    SYSTEMTIME fields { 2024, 5, 0, day, hour, minute, second, 0 };
    FILETIME time;
    EXPECT_TRUE(systemTimeToFileTime(fields, time));
    return time;
}

int64_t ticks(const FILETIME& time) { return fileTimeTicks(time); }

} // namespace

TEST(StoreTriggerTest, AlignedIntervalFiresAtOnceThenOnTheMinuteGrid)
{
    StoreTrigger trigger;
    // The largest possible byte limit keeps the amount of data from firing, so only the interval
    // is at work.
    trigger.configure(true, UINT64_MAX, 600 * kSecond, true);
    trigger.start(at(14, 10, 17, 42));
    EXPECT_TRUE(trigger.fired());
    EXPECT_EQ(ticks(trigger.firedTime()), ticks(at(14, 10, 17, 42)));
    // The start is cut down to 10:17:00 and the 600 seconds are added to that, which gives
    // 10:27:00 and not 10:27:42.
    EXPECT_EQ(ticks(trigger.nextDueTime()), ticks(at(14, 10, 27, 0)));

    trigger.acknowledge();
    trigger.tick(at(14, 10, 26, 59));
    EXPECT_FALSE(trigger.fired());

    // A late tick fires on the latest grid point it passed and keeps the grid.
    trigger.tick(at(14, 10, 49, 0));
    EXPECT_TRUE(trigger.fired());
    // The grid runs 10:27, 10:37, 10:47, 10:57. At 10:49 three points have passed; they give one
    // firing, stamped with the last of them.
    EXPECT_EQ(ticks(trigger.firedTime()), ticks(at(14, 10, 47, 0)));
    EXPECT_EQ(ticks(trigger.nextDueTime()), ticks(at(14, 10, 57, 0)));
}

TEST(StoreTriggerTest, AlignmentStepFollowsTheInterval)
{
    struct Case {
        uint64_t intervalSeconds;
        bool align;
        FILETIME firstDue;
    };
    const FILETIME startTime = at(14, 10, 17, 42);
    // The interval decides how far the start is cut down before it is added. For 7200 s, 10:17:42
    // becomes 10:00 and the first due time 12:00; for 172800 s it becomes midnight, so the 14th
    // leads to the 16th. The rows one second below an hour and a day pin down where the step
    // changes.
    const Case cases[] = {
        { 600, true, at(14, 10, 27, 0) },
        { 3599, true, fileTimeAddSeconds(3599, at(14, 10, 17, 0)) }, // below an hour: whole minutes
        { 3600, true, at(14, 11, 0, 0) },
        { 7200, true, at(14, 12, 0, 0) },
        { 86399, true, fileTimeAddSeconds(86399, at(14, 10, 0, 0)) }, // below a day: whole hours
        { 172800, true, at(16, 0, 0, 0) },
        { 600, false, at(14, 10, 27, 42) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intervalSeconds);
        StoreTrigger trigger;
        trigger.configure(true, UINT64_MAX, c.intervalSeconds * kSecond, c.align);
        trigger.start(startTime);
        EXPECT_EQ(ticks(trigger.nextDueTime()), ticks(c.firstDue));
    }
}

TEST(StoreTriggerTest, OnlyTheFirstStartAfterConfigureFires)
{
    StoreTrigger trigger;
    trigger.configure(true, UINT64_MAX, 600 * kSecond, false);
    trigger.start(at(14, 10, 0, 0));
    trigger.acknowledge();
    trigger.start(at(14, 10, 5, 0));
    EXPECT_FALSE(trigger.fired());
    EXPECT_EQ(ticks(trigger.currentTime()), ticks(at(14, 10, 5, 0)));
    // The second start moves the current time but leaves the due time from the first, so it is
    // 10:10 and not 10:15.
    EXPECT_EQ(ticks(trigger.nextDueTime()), ticks(at(14, 10, 10, 0)));
}

TEST(StoreTriggerTest, WhileFiredNothingIsCountedAndTheGridStands)
{
    StoreTrigger trigger;
    trigger.configure(true, 1000, 600 * kSecond, true);
    trigger.start(at(14, 10, 17, 42));
    ASSERT_TRUE(trigger.fired());

    // Five times the limit, yet it is dropped and not saved up for the next portion.
    trigger.addData(5000);
    EXPECT_EQ(trigger.appendedBytes(), 0u);
    EXPECT_EQ(trigger.resultCount(), 0u);
    trigger.tick(at(14, 10, 40, 0));
    EXPECT_EQ(ticks(trigger.firedTime()), ticks(at(14, 10, 17, 42)));
    EXPECT_EQ(ticks(trigger.nextDueTime()), ticks(at(14, 10, 27, 0)));

    // Acknowledged, the overdue interval fires on the next tick.
    trigger.acknowledge();
    trigger.tick(at(14, 10, 40, 0));
    EXPECT_TRUE(trigger.fired());
    // The due time stayed at 10:27 while the trigger was fired, so at 10:40 the latest point
    // passed is 10:37.
    EXPECT_EQ(ticks(trigger.firedTime()), ticks(at(14, 10, 37, 0)));
}

TEST(StoreTriggerTest, ByteLimitFiresAtTheCurrentTime)
{
    StoreTrigger trigger;
    // An interval of 0 switches the time condition off, so the tick half an hour later only moves
    // the current time.
    trigger.configure(true, 1000, 0, false);
    trigger.start(at(14, 9, 0, 0));
    trigger.acknowledge();
    trigger.tick(at(14, 9, 30, 0));

    trigger.addData(400);
    trigger.addData(400);
    EXPECT_FALSE(trigger.fired());
    EXPECT_EQ(trigger.appendedBytes(), 800u);
    EXPECT_EQ(trigger.resultCount(), 2u);
    trigger.addData(200); // reaching the limit is enough
    EXPECT_TRUE(trigger.fired());
    EXPECT_EQ(ticks(trigger.firedTime()), ticks(at(14, 9, 30, 0)));
    // The counters go back to 0 on firing and do not wait for the acknowledgement.
    EXPECT_EQ(trigger.appendedBytes(), 0u);
    EXPECT_EQ(trigger.resultCount(), 0u);
}

TEST(StoreTriggerTest, ResultLimitFiresWhateverTheBytes)
{
    StoreTrigger trigger;
    trigger.configure(true, UINT64_MAX, 0, false);
    trigger.start(at(14, 9, 0, 0));
    trigger.acknowledge();
    // Counting from 1 makes one call fewer than the limit, so the call after the loop is the one
    // that reaches it.
    for (uint32_t i = 1; i < StoreTrigger::resultLimit; ++i) {
        trigger.addData(0);
    }
    EXPECT_FALSE(trigger.fired());
    trigger.addData(0);
    EXPECT_TRUE(trigger.fired());
}

TEST(StoreTriggerTest, DisabledTriggerIgnoresStartButFiresOnEveryRecord)
{
    StoreTrigger trigger;
    trigger.configure(false, 0, 0, false);
    trigger.start(at(14, 9, 0, 0));
    EXPECT_FALSE(trigger.enabled());
    EXPECT_FALSE(trigger.fired());
    EXPECT_EQ(ticks(trigger.currentTime()), 0);

    trigger.tick(at(14, 9, 5, 0));
    EXPECT_FALSE(trigger.fired());
    trigger.addData(131);
    EXPECT_TRUE(trigger.fired());
    // The ignored start left the current time at 0, but a tick still sets it, and the firing takes
    // that time.
    EXPECT_EQ(ticks(trigger.firedTime()), ticks(at(14, 9, 5, 0)));
}

TEST(StoreTriggerTest, ConfigureClearsTheFlags)
{
    StoreTrigger trigger;
    trigger.configure(true, 10, 0, false);
    // This start fires, so the fired flag and its time are set as well before the second
    // configure() has to clear them.
    trigger.start(at(14, 9, 0, 0));
    trigger.setTimeRangeNaming(true);
    trigger.setDataWriteFailed();
    EXPECT_TRUE(trigger.timeRangeNaming());
    EXPECT_TRUE(trigger.dataWriteFailed());

    trigger.configure(true, 10, 0, false);
    EXPECT_FALSE(trigger.fired());
    EXPECT_FALSE(trigger.timeRangeNaming());
    EXPECT_FALSE(trigger.dataWriteFailed());
    EXPECT_EQ(ticks(trigger.firedTime()), 0);
}

// The measuring thread feeds records while the user-interface thread polls the fired flag
// without the lock and acknowledges each portion.
TEST(StoreTriggerTest, PortionsArePolledWhileAnotherThreadAppends)
{
    StoreTrigger trigger;
    trigger.configure(true, 1000, 0, false);
    trigger.start(at(14, 9, 0, 0));
    trigger.acknowledge();

    std::atomic<bool> done { false };
    std::thread measuring([&] {
        while (!done) {
            // Ten records of 100 bytes fill a portion. Those added while the trigger is fired are
            // ignored, so this loop can run freely without piling up data.
            trigger.addData(100);
        }
    });
    int portions = 0;
    while (portions < 20) {
        if (trigger.fired()) {
            // No tick is ever sent, so each portion carries the start time.
            EXPECT_EQ(ticks(trigger.firedTime()), ticks(at(14, 9, 0, 0)));
            trigger.acknowledge();
            ++portions;
        } else {
            std::this_thread::yield();
        }
    }
    // Has to come before the join, because the measuring loop ends only on this flag and the join
    // would wait forever.
    done = true;
    measuring.join();
    EXPECT_EQ(portions, 20);
}
