#include "online/server/OnlineExchangeTurn.h"

#include "core/thread/Thread.h"

namespace k6200 {

bool OnlineExchangeTurn::take(const Thread& connection)
{
    std::unique_lock guard(lock_);
    freed_.wait(guard, [&] { return !taken_ || !connection.keepRunning(); });
    if (!connection.keepRunning()) {
        return false;
    }
    taken_ = true;
    return true;
}

void OnlineExchangeTurn::release()
{
    {
        std::lock_guard guard(lock_);
        taken_ = false;
    }
    freed_.notify_all();
}

void OnlineExchangeTurn::wake()
{
    // Taking the lock orders the stop request before a take() that has just found it not made.
    {
        std::lock_guard guard(lock_);
    }
    freed_.notify_all();
}

} // namespace k6200
