/*
 * Keeps a flag under a mutex and announces its changes through a condition variable. Because the
 * flag stays set, a set() that comes before the wait is not lost.
 */
#include "platform/Event.h"

namespace platform {

void Event::set()
{
    {
        std::lock_guard guard(mutex_);
        set_ = true;
    }
    if (autoReset_) {
        changed_.notify_one();
    } else {
        changed_.notify_all();
    }
}

void Event::reset()
{
    std::lock_guard guard(mutex_);
    set_ = false;
}

void Event::wait()
{
    std::unique_lock guard(mutex_);
    changed_.wait(guard, [this] { return set_; });
    // Cleared under the same lock that saw it set, so no second waiter can pass on one set().
    if (autoReset_) {
        set_ = false;
    }
}

bool Event::waitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock guard(mutex_);
    if (!changed_.wait_for(guard, timeout, [this] { return set_; })) {
        return false;
    }
    if (autoReset_) {
        set_ = false;
    }
    return true;
}

bool Event::isSet() const
{
    std::lock_guard guard(mutex_);
    return set_;
}

} // namespace platform
