#pragma once

#include <cstdint>

// Pre-trigger arithmetic of a block of `length` samples. A positive percentage keeps that share of
// the block from before the trigger (never the whole block); a negative one delays the start
// after the trigger instead.

// Samples kept before the trigger: 0 below 1 % or for an empty block.
uint32_t pretriggerCount(int32_t percent, uint32_t length);
// The signed count a result header carries: positive for a pre-trigger history, negative for a
// post-trigger delay.
int32_t pretriggerOffset(int32_t percent, uint32_t length);

// The trigger gate of a processor: it opens on a trigger mark, at once or after a post-trigger
// delay, and stays open until it is reset. A free-running gate starts open and re-opens on reset.
class TrigDelay {
public:
    // A negative percent sets a delay of that share of the block (at most length - 1 samples).
    void setup(bool initiallyFired, int32_t percent, uint32_t length);
    // Feeds one sample's trigger mark (only 1 is a trigger); returns whether the gate is open.
    bool update(uint8_t mark);
    // Closes the gate again (a free-running one stays open) and forgets a running delay.
    void reset();
    // Takes over an open gate of another stage (composite processors, the DC trigger byte).
    void copyFired(bool otherFired)
    {
        if (otherFired) {
            fired_ = true;
        }
    }

    bool fired() const { return fired_; }
    uint32_t delay() const { return delay_; }

private:
    bool fired_ = false;
    bool initiallyFired_ = false;
    bool hasDelay_ = false;
    bool delayRunning_ = false;
    uint32_t counter_ = 0;
    uint32_t delay_ = 0;
};
