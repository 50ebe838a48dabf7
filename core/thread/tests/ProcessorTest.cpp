/*
 * Drives small jobs on real worker threads while the test thread plays the owner. Events let the
 * test hold a job at a known step, and a fake message target reports when a question has been
 * posted, so the checks do not depend on timing. Covered are progress, cancelling, the question
 * exchange and destruction in the middle of a question.
 */
#include "core/thread/Processor.h"

#include <atomic>
#include <deque>

#include <gtest/gtest.h>

#include "testing/WaitUntil.h"

namespace {

using namespace std::chrono_literals;
using platform::Event;

constexpr auto generous = testing_support::kGenerousWait;

// Stands in for the progress dialog: takes posted messages; the test thread plays the UI thread.
class FakeWindow : public platform::MessageTarget {
public:
    void postMessage(uint32_t message, uintptr_t, intptr_t) override
    {
        {
            std::lock_guard guard(lock_);
            messages_.push_back(message);
        }
        // Set after the message is queued, so a woken reader finds it.
        posted_.set();
    }
    // The next posted message, or 0 when none came.
    uint32_t nextMessage()
    {
        // The queue is checked before each wait, because an auto-reset event merges two quick
        // posts into one signal. A signal whose message was already taken just leads to another
        // wait.
        for (;;) {
            {
                std::lock_guard guard(lock_);
                if (!messages_.empty()) {
                    const uint32_t message = messages_.front();
                    messages_.pop_front();
                    return message;
                }
            }
            if (!posted_.waitFor(generous)) {
                return 0;
            }
        }
    }

private:
    std::mutex lock_;
    std::deque<uint32_t> messages_;
    Event posted_ { Event::Reset::Auto };
};

// A job of a few steps; each step waits until the test lets it pass.
class SteppedJob : public Processor {
public:
    // run() uses the events and counters below, so the worker must have ended before they are
    // destroyed.
    ~SteppedJob() override { shutdown(); }

    Event gate { Event::Reset::Auto };
    Event stepDone { Event::Reset::Auto };
    std::atomic<int> stops { 0 };
    std::atomic<int> stepsRun { 0 };
    std::atomic<bool> ended { false };

protected:
    void run() override
    {
        setTotal(4);
        for (int step = 1; step <= 4 && keepRunning(); ++step) {
            // The short wait lets the job notice a stop request within about 10 ms though nobody
            // opens the gate.
            while (!gate.waitFor(10ms)) {
                if (!keepRunning()) {
                    ended = true;
                    return;
                }
            }
            setProgress(step);
            ++stepsRun;
            // Set last, so a test that waits for it sees this step's progress and count.
            stepDone.set();
        }
        ended = true;
    }
    void onStop() override { ++stops; }
};

// Asks one question and keeps the answer.
class AskingJob : public Processor {
public:
    explicit AskingJob(std::atomic<int>& result)
        : result_(result)
    {
    }
    ~AskingJob() override { shutdown(); }

protected:
    // The flags are Skip, Rewrite and Rename, together 0x3800.
    void run() override { result_ = ask(L"Pump exists", 0x0800 | 0x1000 | 0x2000); }

private:
    // Lives outside the job, so a test can read it after the job is destroyed.
    std::atomic<int>& result_;
};

bool waitUntilEnded(const Processor& job)
{
    return testing_support::waitUntil([&] { return !job.isRunning(); });
}

TEST(ProcessorTest, PercentIsDoneOfTotalIn64Bits)
{
    struct Case {
        int64_t done;
        int64_t total;
        int percent;
    };
    // 5 of 0 must give 0 rather than divide by zero, 1 of 3 rounds down to 33, and the last case
    // has an intermediate product of 500'000'000'000, far beyond 32 bits.
    const Case cases[]
        = { { 0, 0, 0 }, { 5, 0, 0 }, { 1, 3, 33 }, { 3, 3, 100 }, { 5'000'000'000, 10'000'000'000, 50 } };
    SteppedJob job;
    for (const Case& c : cases) {
        job.setTotal(c.total);
        job.setProgress(c.done);
        EXPECT_EQ(job.percent(), c.percent) << c.done << " of " << c.total;
    }
}

TEST(ProcessorTest, ReportsProgressUntilItEnds)
{
    SteppedJob job;
    job.start();
    EXPECT_TRUE(job.isRunning());
    for (int step = 1; step <= 4; ++step) {
        job.gate.set();
        ASSERT_TRUE(job.stepDone.waitFor(generous));
        EXPECT_EQ(job.percent(), step * 25);
    }
    ASSERT_TRUE(waitUntilEnded(job));
    EXPECT_TRUE(job.ended);
    // The job ended by itself, so the stop hook was not called.
    EXPECT_EQ(job.stops.load(), 0);
}

TEST(ProcessorTest, CancelStopsTheJobAndReturnsWhenItHasEnded)
{
    SteppedJob job;
    job.start();
    job.start(); // a running job is not started twice
    job.gate.set();
    ASSERT_TRUE(job.stepDone.waitFor(generous));
    // The job is held at the gate of step 2, so cancelling leaves one step done of four, 25
    // percent.
    job.cancel();
    EXPECT_FALSE(job.isRunning());
    EXPECT_TRUE(job.ended);
    EXPECT_EQ(job.stepsRun.load(), 1);
    // Checked before the destructor, whose shutdown() calls the hook again.
    EXPECT_EQ(job.stops.load(), 1);
    EXPECT_EQ(job.percent(), 25);
}

TEST(ProcessorTest, QuestionIsPostedAndAnsweredFromAnotherThread)
{
    FakeWindow window;
    // -1 is never an answer here, so it tells "still waiting" from the answer 0.
    std::atomic<int> result { -1 };
    AskingJob job(result);
    job.setNotifyTarget(&window, Processor::WM_PROCESSOR_QUESTION);
    job.start();

    // ask() fills in the question before it posts, so once the message arrives the text and
    // buttons can be read.
    ASSERT_EQ(window.nextMessage(), platform::WM_APP + 28);
    EXPECT_EQ(job.text(), L"Pump exists");
    EXPECT_EQ(job.buttons(), 0x3800);
    // Asked from the test thread: it must return at once and leave the open question's text alone.
    EXPECT_EQ(job.ask(L"second question", 0x20), 0) << "only one question may be open";
    EXPECT_EQ(job.text(), L"Pump exists");

    // A rename stores the new name before answering, so the job finds it when it wakes.
    job.setText(L"Pump 2");
    job.answer(0x2000);
    ASSERT_TRUE(waitUntilEnded(job));
    EXPECT_EQ(result.load(), 0x2000);
    EXPECT_EQ(job.text(), L"Pump 2");
}

TEST(ProcessorTest, QuestionWithoutNotifyTargetAnswersZero)
{
    std::atomic<int> result { -1 };
    AskingJob job(result);
    job.start();
    ASSERT_TRUE(waitUntilEnded(job));
    EXPECT_EQ(result.load(), 0);
}

TEST(ProcessorTest, DestroyingAJobThatWaitsForAnAnswerReleasesIt)
{
    FakeWindow window;
    std::atomic<int> result { -1 };
    auto job = std::make_unique<AskingJob>(result);
    job->setNotifyTarget(&window, Processor::WM_PROCESSOR_QUESTION);
    // An answer left from an earlier question must not be taken for this one.
    job->answer(0x1000);
    job->start();
    ASSERT_EQ(window.nextMessage(), Processor::WM_PROCESSOR_QUESTION);
    // The early answer() also set the event; -1 shows that ask() cleared that signal and is really
    // waiting.
    EXPECT_EQ(result.load(), -1);
    // The destructor joins the worker, so the result is final when this returns.
    job.reset();
    EXPECT_EQ(result.load(), 0);
}

} // namespace
