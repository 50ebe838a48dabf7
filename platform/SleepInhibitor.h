#pragma once

#include <memory>

namespace platform {

// Keeps the machine from sleeping (and, with the idle lock, the display from blanking) while it
// lives: an inhibitor lock of the login manager. Where there is no login manager or the program
// may not take the lock, none is taken.
class SleepInhibitor {
public:
    // what: the login manager's lock kinds, e.g. "sleep:idle" or "sleep". Null when refused.
    static std::unique_ptr<SleepInhibitor> take(const char* what, const char* why);
    ~SleepInhibitor();
    SleepInhibitor(const SleepInhibitor&) = delete;
    SleepInhibitor& operator=(const SleepInhibitor&) = delete;

private:
    explicit SleepInhibitor(int fd)
        : fd_(fd)
    {
    }

    // The lock lasts while this descriptor is open.
    int fd_;
};

} // namespace platform
