#include "signal/filter/SampleCursor.h"

bool SampleCursor::init(uint32_t rawLength, uint32_t outputLength)
{
    rawLength_ = rawLength;
    outputLength_ = outputLength;
    if (outputLength == 0 || rawLength % outputLength != 0) {
        return false;
    }
    ratio_ = rawLength / outputLength;
    restart();
    return true;
}

void SampleCursor::restart()
{
    phase_ = 0;
    outputIndex_ = 0;
    hasSample_ = true;
}

// Without branches: every raw sample passes here for every cursor, and cursors of different
// ratios side by side defeat the branch predictor.
void SampleCursor::advance()
{
    ++phase_;
    const bool wraps = phase_ >= ratio_;
    hasSample_ = wraps;
    outputIndex_ += wraps ? 1 : 0;
    phase_ = wraps ? 0 : phase_;
}
