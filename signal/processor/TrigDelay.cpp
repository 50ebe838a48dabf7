/*
 * Converts a trigger percentage into sample counts and runs the gate that tells a processor
 * whether its trigger has come. Positive percentages become a history count, negative ones a
 * delay. setup stores the delay, update then takes the marks sample by sample, and reset restores
 * the starting state but keeps the delay.
 */
#include "signal/processor/TrigDelay.h"

#include <algorithm>
#include <limits>

namespace {

// percent x length / 100 without overflow; the caller passes a non-negative percent.
uint32_t shareOf(int64_t percent, uint32_t length)
{
    return static_cast<uint32_t>(std::min<int64_t>(percent * length / 100, std::numeric_limits<uint32_t>::max()));
}

// The post-trigger delay of a negative percent; 0 otherwise.
uint32_t delayOf(int32_t percent, uint32_t length)
{
    if (percent >= 0 || percent == std::numeric_limits<int32_t>::min() || length == 0) {
        return 0;
    }
    // The cap leaves at least one sample of the block: -100 % of 1024 gives 1023, -25 % gives 256.
    return std::min(shareOf(-static_cast<int64_t>(percent), length), length - 1);
}

} // namespace

uint32_t pretriggerCount(int32_t percent, uint32_t length)
{
    if (percent < 1 || length == 0) {
        return 0;
    }
    return std::min(shareOf(percent, length), length - 1);
}

int32_t pretriggerOffset(int32_t percent, uint32_t length)
{
    if (percent > 0) {
        // Capping at the int32 maximum keeps the cast from turning a huge count negative.
        return static_cast<int32_t>(std::min<uint32_t>(pretriggerCount(percent, length), std::numeric_limits<int32_t>::max()));
    }
    return -static_cast<int32_t>(std::min<uint32_t>(delayOf(percent, length), std::numeric_limits<int32_t>::max()));
}

void TrigDelay::setup(bool initiallyFired, int32_t percent, uint32_t length)
{
    delay_ = delayOf(percent, length);
    initiallyFired_ = initiallyFired;
    fired_ = initiallyFired;
    hasDelay_ = delay_ != 0;
    counter_ = 0;
    delayRunning_ = false;
}

bool TrigDelay::update(uint8_t mark)
{
    if (delayRunning_) {
        ++counter_;
        // The marking sample itself is not counted: with a delay of 2 the gate opens on the third
        // sample after the mark. Marks that arrive while the delay runs do not restart it.
        if (counter_ > delay_) {
            fired_ = true;
        }
    } else if (mark == 1) {
        if (hasDelay_) {
            counter_ = 0;
            delayRunning_ = true;
        } else {
            fired_ = true;
        }
    }
    return fired_;
}

void TrigDelay::reset()
{
    fired_ = initiallyFired_;
    counter_ = 0;
    delayRunning_ = false;
}
