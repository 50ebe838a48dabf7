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
}
