/*
 * Picks the processor with the longest measuring time of a run and turns its progress into whole
 * seconds. The calls come in the order reset(), consider() for the processors, prepare(), then
 * update() after the measured blocks; without a tracked processor prepare() and update() change no
 * seconds.
 */
#include "device/engine/CountDownTracker.h"

#include "signal/processor/DataProcessor.h"

void CountDownTracker::reset()
{
    std::lock_guard guard(lock_);
    processor_ = nullptr;
    valid_ = false;
    shownSeconds_ = 0;
    totalSeconds_ = 0.0;
    elapsed_ = 0.0;
    started_ = false;
}

void CountDownTracker::consider(DataProcessor* processor, int32_t minimumSeconds)
{
    if (processor == nullptr) {
        return;
    }
    const double total = processor->totalDuration();
    std::lock_guard guard(lock_);
    // The comparison is strict, so of two equally long processors the first one stays.
    if (total > totalSeconds_ && total >= minimumSeconds) {
        processor_ = processor;
        totalSeconds_ = total;
    }
}

void CountDownTracker::prepare()
{
    std::lock_guard guard(lock_);
    if (processor_ == nullptr) {
        valid_ = false;
        return;
    }
    processor_->enableCountdown();
    resultSeconds_ = processor_->resultDuration();
    stepSeconds_ = processor_->stepDuration();
    firstOffset_ = resultSeconds_ - stepSeconds_;
    valid_ = true;
}

void CountDownTracker::clearStarted()
{
    std::lock_guard guard(lock_);
    started_ = false;
}

void CountDownTracker::update()
{
    std::lock_guard guard(lock_);
    if (processor_ == nullptr) {
        return;
    }
    double elapsed = processor_->isDone() ? 0.0 : processor_->elapsedSeconds();
    const uint8_t averages = processor_->averagesDone();
    if (averages != 0) {
        // The sum comes to stepSeconds_ * averages: with a result of 4 s, a step of 1 s and 3
        // averages it is 4 + 2 - 3 = 3 s, plus the seconds of the step under way.
        elapsed += resultSeconds_ + stepSeconds_ * (averages - 1) - firstOffset_;
    }
    elapsed_ = elapsed;
    if (elapsed >= 1.0) {
        shownSeconds_ = static_cast<int32_t>(elapsed + 0.5);
        started_ = true;
    } else {
        // Below one second, a count that has already started shows the full time, and one that has
        // not shows 0.
        shownSeconds_ = started_ ? static_cast<int32_t>(totalSeconds_ + 0.5) : 0;
    }
}

DataProcessor* CountDownTracker::tracked() const
{
    std::lock_guard guard(lock_);
    return processor_;
}

int32_t CountDownTracker::shownSeconds() const
{
    std::lock_guard guard(lock_);
    return shownSeconds_;
}

double CountDownTracker::totalSeconds() const
{
    std::lock_guard guard(lock_);
    return totalSeconds_;
}
