/*
 * Derives the whole ratio of raw to output samples; 48 raw and 6 output samples give ratio 8,
 * stepped by mask and shift 3.
 */
#include "signal/filter/SampleCursor.h"

#include <bit>

bool SampleCursor::init(uint32_t rawLength, uint32_t outputLength, const uint32_t* position)
{
    rawLength_ = rawLength;
    outputLength_ = outputLength;
    position_ = position;
    if (outputLength == 0 || rawLength % outputLength != 0) {
        return false;
    }
    ratio_ = rawLength / outputLength;
    shift_ = std::has_single_bit(ratio_) ? std::countr_zero(ratio_) : -1;
    return true;
}
