#pragma once

// Lets the online server's connections run their exchanges with the queue one at a time: the
// queue keeps one unacknowledged packet, so a replaced connection's packet must be back in the
// queue before the next exchange takes one.

#include <condition_variable>
#include <mutex>

class Thread;

namespace k6200 {

class OnlineExchangeTurn {
public:
    // Waits until no other connection holds the turn and takes it; false, taking nothing, once
    // `connection` is asked to stop.
    bool take(const Thread& connection);
    void release();
    // Lets the waiting take()s look again whether their connection was asked to stop.
    void wake();

private:
    std::mutex lock_;
    std::condition_variable freed_;
    bool taken_ = false;
};

} // namespace k6200
