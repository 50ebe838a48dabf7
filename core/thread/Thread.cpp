/*
 * Runs a restartable worker thread with two flags, each under its own lock: keepRunning_ carries
 * the stop request to run(), and alive_ tells the owner that run() has returned. Stopping clears
 * the first, calls the wake-up hook, polls the second and then joins.
 */
#include "core/thread/Thread.h"

#include <system_error>

#include "core/thread/EndPoll.h"

Thread::~Thread()
{
    stopAndWait();
}

bool Thread::start()
{
    {
        std::lock_guard guard(aliveLock_);
        if (alive_) {
            return false;
        }
        // Tested and set under one lock, so of two simultaneous start() calls only one goes on.
        alive_ = true;
    }
    {
        std::lock_guard guard(runningLock_);
        keepRunning_ = true;
    }
    // The previous run has ended; its thread only needs to be collected.
    joinFinished();
    try {
        std::lock_guard guard(workerLock_);
        worker_ = std::thread(&Thread::threadProc, this);
    } catch (const std::system_error&) {
        {
            std::lock_guard guard(runningLock_);
            keepRunning_ = false;
        }
        std::lock_guard guard(aliveLock_);
        alive_ = false;
        return false;
    }
    return true;
}

void Thread::threadProc()
{
    run();
    std::lock_guard guard(aliveLock_);
    alive_ = false;
}

void Thread::requestStop()
{
    {
        std::lock_guard guard(runningLock_);
        keepRunning_ = false;
    }
    // Called after the flag is cleared, so a run() woken by it finds keepRunning() false.
    onStopRequest();
}

void Thread::waitForEnd()
{
    while (isAlive()) {
        std::this_thread::sleep_for(threadEndPollPeriod);
    }
    joinFinished();
}

void Thread::stopAndWait()
{
    requestStop();
    waitForEnd();
}

void Thread::joinFinished()
{
    std::lock_guard guard(workerLock_);
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) {
        worker_.join();
    }
}

bool Thread::isAlive() const
{
    std::lock_guard guard(aliveLock_);
    return alive_;
}

bool Thread::keepRunning() const
{
    std::lock_guard guard(runningLock_);
    return keepRunning_;
}
