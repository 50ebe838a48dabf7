#include "core/thread/Thread.h"

#include <atomic>

#include <gtest/gtest.h>

#include "platform/Event.h"
#include "testing/WaitUntil.h"

namespace {

using namespace std::chrono_literals;
using platform::Event;

// Loops until asked to stop; the stop hook wakes it from its wait, as a port reader's would.
class LoopingThread : public Thread {
public:
    ~LoopingThread() override { stopAndWait(); }

    Event started { Event::Reset::Auto };
    std::atomic<int> runs { 0 };
    std::atomic<int> stopRequests { 0 };

protected:
    void run() override
    {
        ++runs;
        started.set();
        while (keepRunning()) {
            wake_.waitFor(10s);
        }
    }
    void onStopRequest() override
    {
        ++stopRequests;
        wake_.set();
    }

private:
    Event wake_ { Event::Reset::Auto };
};

TEST(ThreadTest, RunsUntilStoppedAndCanBeStartedAgain)
{
    LoopingThread thread;
    EXPECT_FALSE(thread.isAlive());
    ASSERT_TRUE(thread.start());
    ASSERT_TRUE(thread.started.waitFor(testing_support::kGenerousWait));
    EXPECT_TRUE(thread.isAlive());
    EXPECT_TRUE(thread.keepRunning());

    EXPECT_FALSE(thread.start()) << "a running thread must not start twice";

    thread.requestStop();
    thread.waitForEnd();
    EXPECT_FALSE(thread.isAlive());
    EXPECT_FALSE(thread.keepRunning());
    EXPECT_EQ(thread.stopRequests.load(), 1);

    ASSERT_TRUE(thread.start());
    ASSERT_TRUE(thread.started.waitFor(testing_support::kGenerousWait));
    thread.stopAndWait();
    EXPECT_EQ(thread.runs.load(), 2);
}

TEST(ThreadTest, WaitForEndOfAnIdleThreadReturnsAtOnce)
{
    LoopingThread thread;
    thread.waitForEnd();
    EXPECT_EQ(thread.runs.load(), 0);
}

TEST(ThreadTest, DestroyingARunningThreadStopsIt)
{
    auto thread = std::make_unique<LoopingThread>();
    ASSERT_TRUE(thread->start());
    ASSERT_TRUE(thread->started.waitFor(testing_support::kGenerousWait));
    thread.reset();
    SUCCEED() << "the destructor returned, so the worker ended";
}

} // namespace
