/*
 * Checks platform::Event in its two reset modes, first on one thread and then with three waiting
 * threads. Timed waits of 0 or 1 ms probe the state without blocking for long, while a plain
 * wait() returns only once the event is set.
 */
#include "platform/Event.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "testing/WaitUntil.h"

namespace {

using platform::Event;
using namespace std::chrono_literals;

TEST(EventTest, AutoResetReleasesOneWaitAndClearsItself)
{
    Event event(Event::Reset::Auto);
    EXPECT_FALSE(event.waitFor(1ms));
    event.set();
    // The second set finds the event already set and adds nothing: one wait succeeds and the next
    // times out.
    event.set();
    EXPECT_TRUE(event.waitFor(0ms));
    EXPECT_FALSE(event.isSet());
    EXPECT_FALSE(event.waitFor(1ms));
}

TEST(EventTest, ManualResetStaysSetUntilReset)
{
    Event event(Event::Reset::Manual, true);
    event.wait();
    EXPECT_TRUE(event.waitFor(0ms));
    EXPECT_TRUE(event.isSet());
    event.reset();
    EXPECT_FALSE(event.waitFor(1ms));
}

TEST(EventTest, SetFromAnotherThreadWakesEveryManualWaiter)
{
    Event event(Event::Reset::Manual);
    std::atomic<int> woken { 0 };
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            event.wait();
            ++woken;
        });
    }
    // Some waiters may not have reached wait() yet; the event stays set, so late ones pass too.
    event.set();
    for (std::thread& waiter : waiters) {
        waiter.join();
    }
    EXPECT_EQ(woken.load(), 3);
}

TEST(EventTest, AutoResetHandsEachSetToOneWaiter)
{
    Event event(Event::Reset::Auto);
    std::atomic<int> woken { 0 };
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            event.wait();
            ++woken;
        });
    }
    // Each set is consumed by exactly one waiter, so three sets are needed for three waiters.
    for (int released = 1; released <= 3; ++released) {
        event.set();
        // Each wake is awaited before the next set, as two sets in a row could merge into one and
        // leave a waiter blocked at join.
        ASSERT_TRUE(testing_support::waitUntil([&] { return woken.load() >= released; }));
        ASSERT_EQ(woken.load(), released);
    }
    for (std::thread& waiter : waiters) {
        waiter.join();
    }
}

} // namespace
