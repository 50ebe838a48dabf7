/*
 * Guards one flag with a mutex and wakes waiting loops through a condition variable; running() is
 * called with the mutex held, so it must not call the gate.
 */
#include "device/engine/PauseGate.h"

#include <chrono>

void PauseGate::pause()
{
    std::lock_guard guard(lock_);
    paused_ = true;
}

void PauseGate::resume()
{
    {
        std::lock_guard guard(lock_);
        paused_ = false;
    }
    opened_.notify_all();
}

bool PauseGate::paused() const
{
    std::lock_guard guard(lock_);
    return paused_;
}

void PauseGate::waitWhilePaused(const std::function<bool()>& running)
{
    std::unique_lock guard(lock_);
    while (paused_ && running()) {
        opened_.wait_for(guard, std::chrono::milliseconds(100));
    }
}
