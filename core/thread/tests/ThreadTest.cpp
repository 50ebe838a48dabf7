#include "core/thread/Thread.h"

#include <atomic>
#include <thread>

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

// What a run of BareThread shows after its object is gone.
struct RunTrace {
    Event started { Event::Reset::Manual };
    std::atomic<bool> ended { false };
};

// Leaves stopping to the base destructor. By then this class's part is gone, so run() keeps to
// the base's keepRunning() and the trace, which outlives the object.
class BareThread : public Thread {
public:
    explicit BareThread(RunTrace& trace)
        : trace_(trace)
    {
    }

protected:
    void run() override
    {
        RunTrace& trace = trace_;
        trace.started.set();
        while (keepRunning()) {
            std::this_thread::sleep_for(1ms);
        }
        trace.ended = true;
    }

private:
    RunTrace& trace_;
};

TEST(ThreadTest, DestroyingARunningThreadStopsAndJoinsIt)
{
    RunTrace trace;
    auto thread = std::make_unique<BareThread>(trace);
    ASSERT_TRUE(thread->start());
    ASSERT_TRUE(trace.started.waitFor(testing_support::kGenerousWait));
    thread.reset();
    EXPECT_TRUE(trace.ended) << "the destructor returned before run() did";
}

} // namespace
