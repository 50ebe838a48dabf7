/*
 * Keeps one process-wide start time under a lock, so no reader sees a FILETIME half written.
 */
#include "core/result/TrendClock.h"

TrendClock& TrendClock::instance()
{
    static TrendClock clock;
    return clock;
}

void TrendClock::setStart(FILETIME time)
{
    std::lock_guard guard(lock_);
    if (!hold_) {
        start_ = time;
    }
}

void TrendClock::release()
{
    std::lock_guard guard(lock_);
    hold_ = false;
}

FILETIME TrendClock::start() const
{
    std::lock_guard guard(lock_);
    return start_;
}
