/*
 * Turns the interval, byte and count limits into one fired flag that stays up until the portion is
 * acknowledged. After configure, the first start fires at once and places the interval grid; from
 * then on tick and addData fire. While the flag is up, tick just records the time and addData
 * counts nothing.
 */
#include "core/result/StoreTrigger.h"

namespace {

constexpr uint64_t kMinute = 60 * kFileTimeTicksPerSecond;
constexpr uint64_t kHour = 3600 * kFileTimeTicksPerSecond;
constexpr uint64_t kDay = 86400 * kFileTimeTicksPerSecond;

uint64_t ticksOf(const FILETIME& time) { return static_cast<uint64_t>(fileTimeTicks(time)); }
FILETIME timeOf(uint64_t ticks) { return fileTimeFromTicks(static_cast<int64_t>(ticks)); }

// The grid step that an aligned interval starts on.
int64_t alignmentStep(uint64_t interval)
{
    // A 15-minute interval started at 10:07:30 counts from 10:07 and is first due at 10:22.
    if (interval < kHour) {
        return kMinute;
    }
    if (interval < kDay) {
        return kHour;
    }
    return kDay;
}

} // namespace

StoreTrigger& StoreTrigger::instance()
{
    static StoreTrigger trigger;
    return trigger;
}

void StoreTrigger::configure(bool enabled, uint64_t byteLimit, uint64_t interval, bool align)
{
    std::lock_guard guard(lock_);
    enabled_ = enabled;
    byteLimit_ = byteLimit;
    interval_ = interval;
    intervalActive_ = interval > 0;
    align_ = align;
    timeRangeNaming_ = false;
    dataWriteFailed_ = false;
    fired_ = false;
    appendedBytes_ = 0;
    resultCount_ = 0;
    startPending_ = enabled;
    nextDue_ = 0;
    current_ = 0;
    firedTime_ = 0;
}

void StoreTrigger::fire(uint64_t at)
{
    appendedBytes_ = 0;
    resultCount_ = 0;
    // Stored before the flag goes up, so a reader without the lock that sees the flag does not get
    // the previous portion's time.
    firedTime_ = at;
    fired_ = true;
}

void StoreTrigger::start(FILETIME now)
{
    std::lock_guard guard(lock_);
    if (!enabled_) {
        return;
    }
    current_ = ticksOf(now);
    if (!startPending_) {
        return;
    }
    startPending_ = false;
    if (intervalActive_) {
        FILETIME first = now;
        if (align_) {
            fileTimeTruncate(first, alignmentStep(interval_));
        }
        nextDue_ = ticksOf(first) + interval_;
    }
    fire(current_);
}

void StoreTrigger::tick(FILETIME now)
{
    std::lock_guard guard(lock_);
    current_ = ticksOf(now);
    if (fired_ || !intervalActive_ || current_ < nextDue_) {
        return;
    }
    // The latest grid point not after now, so a late tick does not shift the grid.
    uint64_t at = nextDue_ + (current_ - nextDue_) / interval_ * interval_;
    // Due at 12:00, every 2 hours, with a tick at 16:30: two whole steps fit, so at is 16:00 and
    // the next is due at 18:00.
    nextDue_ = at + interval_;
    fire(at);
}

void StoreTrigger::addData(uint64_t bytes)
{
    std::lock_guard guard(lock_);
    if (fired_) {
        return;
    }
    appendedBytes_ += bytes;
    resultCount_ += 1;
    // A byte limit of 0 is reached by the first record.
    if (appendedBytes_ >= byteLimit_ || resultCount_ >= resultLimit) {
        // addData is given no time, so the portion carries that of the latest start or tick.
        fire(current_);
    }
}

void StoreTrigger::acknowledge()
{
    std::lock_guard guard(lock_);
    // nextDue_ is left alone: storing a portion does not move the interval grid.
    fired_ = false;
    appendedBytes_ = 0;
    resultCount_ = 0;
}

void StoreTrigger::setTimeRangeNaming(bool on)
{
    std::lock_guard guard(lock_);
    timeRangeNaming_ = on;
}

void StoreTrigger::setDataWriteFailed() { dataWriteFailed_ = true; }

FILETIME StoreTrigger::nextDueTime() const
{
    std::lock_guard guard(lock_);
    return timeOf(nextDue_);
}

FILETIME StoreTrigger::currentTime() const
{
    std::lock_guard guard(lock_);
    return timeOf(current_);
}

uint64_t StoreTrigger::appendedBytes() const
{
    std::lock_guard guard(lock_);
    return appendedBytes_;
}

uint32_t StoreTrigger::resultCount() const
{
    std::lock_guard guard(lock_);
    return resultCount_;
}
