#pragma once

// The start time of the current run that every live trend counts its seconds from. It is the one
// piece of trend state shared across result buffers, so it has the one process-wide trend lock.

#include <mutex>

#include "core/util/FileTime.h"

class TrendClock {
public:
    static TrendClock& instance();

    TrendClock() = default;
    TrendClock(const TrendClock&) = delete;
    TrendClock& operator=(const TrendClock&) = delete;

    // Kept unless held; nothing holds the clock today, so the last time given wins.
    void setStart(FILETIME time);
    void release();
    FILETIME start() const;

private:
    mutable std::recursive_mutex lock_;
    FILETIME start_;
    bool hold_ = false;
};
