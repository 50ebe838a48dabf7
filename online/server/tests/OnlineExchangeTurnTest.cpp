/*
 * Pins down how threads hand a single turn from one to the next. A Taker thread asks for the turn
 * on starting, publishes through atomic flags whether it got it or gave up, and keeps it until its
 * event is set. The tests poll those flags while steering two or three takers that share one turn,
 * which is declared first so that it outlives them.
 */
#include "online/server/OnlineExchangeTurn.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "core/thread/Thread.h"
#include "platform/Event.h"
#include "testing/WaitUntil.h"

namespace {

using k6200::OnlineExchangeTurn;
using platform::Event;
using testing_support::waitUntil;

// A connection as the online server runs one: it waits for the turn, holds it until told to leave,
// and a stop request wakes its wait.
class Taker : public Thread {
public:
    explicit Taker(OnlineExchangeTurn& turn)
        : turn_(turn)
    {
        start();
    }
    ~Taker() override
    {
        // The stop request wakes only a wait for the turn; a holder waits on this event and would
        // otherwise last out the whole generous wait.
        leave.set();
        stopAndWait();
    }

    Event leave { Event::Reset::Manual };
    std::atomic<bool> holding { false };
    std::atomic<bool> gaveUp { false };

protected:
    void run() override
    {
        if (!turn_.take(*this)) {
            gaveUp = true;
            return;
        }
        holding = true;
        leave.waitFor(testing_support::kGenerousWait);
        // Cleared before the release, so that once a successor reports holding, this flag already
        // reads false.
        holding = false;
        turn_.release();
    }
    void onStopRequest() override { turn_.wake(); }

private:
    OnlineExchangeTurn& turn_;
};

TEST(OnlineExchangeTurnTest, TheNextConnectionTakesTheTurnOnlyOnceTheHolderHasLeftIt)
{
    OnlineExchangeTurn turn;
    Taker first(turn);
    ASSERT_TRUE(waitUntil([&] { return first.holding.load(); }));
    Taker second(turn);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(second.holding);

    first.leave.set();
    ASSERT_TRUE(waitUntil([&] { return second.holding.load(); }));
    EXPECT_FALSE(first.holding);
}

TEST(OnlineExchangeTurnTest, AConnectionStoppedWhileWaitingGivesUpAtOnce)
{
    OnlineExchangeTurn turn;
    Taker holder(turn);
    ASSERT_TRUE(waitUntil([&] { return holder.holding.load(); }));
    Taker waiting(turn);
    waiting.requestStop();
    ASSERT_TRUE(waitUntil([&] { return !waiting.isAlive(); }));
    EXPECT_TRUE(waiting.gaveUp);
    EXPECT_TRUE(holder.holding) << "the holder keeps the turn";

    Taker stoppedFirst(turn);
    stoppedFirst.requestStop();
    // Freed only after the stop request, so the waiter meets a free turn while already stopped.
    holder.leave.set();
    ASSERT_TRUE(waitUntil([&] { return !stoppedFirst.isAlive(); }));
    EXPECT_TRUE(stoppedFirst.gaveUp) << "a stopped connection takes no free turn either";
}

} // namespace
