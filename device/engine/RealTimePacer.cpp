/*
 * Sleeps the calling thread until one period has passed since the previous tick.
 */
#include "device/engine/RealTimePacer.h"

#include <algorithm>
#include <thread>

void RealTimePacer::init(uint64_t blockDuration, bool enabled)
{
    std::lock_guard guard(lock_);
    enabled_ = enabled;
    // 2,500,000 units of 100 ns become 0.25 s.
    period_ = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::nanoseconds(static_cast<int64_t>(blockDuration) * 100));
    last_ = std::chrono::steady_clock::now();
}

void RealTimePacer::tick()
{
    std::lock_guard guard(lock_);
    if (!enabled_) {
        return;
    }
    const auto due = last_ + period_;
    for (auto now = std::chrono::steady_clock::now(); now < due; now = std::chrono::steady_clock::now()) {
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(due - now, std::chrono::milliseconds(10)));
    }
    // Counted from the actual time, not from due, so a late block is not made up for by faster
    // ones.
    last_ = std::chrono::steady_clock::now();
}
