#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

// A signal one thread waits for and another sets. A manual-reset event stays set until reset and
// releases every waiter; an auto-reset event releases one waiter and clears itself.
class Event {
public:
    enum class Reset { Manual, Auto };

    explicit Event(Reset mode, bool initiallySet = false)
        : autoReset_(mode == Reset::Auto)
        , set_(initiallySet)
    {
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set();
    void reset();
    void wait();
    // False when the time-out passed without the event being set.
    bool waitFor(std::chrono::milliseconds timeout);
    bool isSet() const;

private:
    const bool autoReset_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool set_;
};

} // namespace platform
