/*
 * Counts the enabled AC channels, from which frame and block sizes follow.
 */
#include "device/frame/FrameFormat.h"

int32_t FrameFormat::acChannelCount() const
{
    int32_t count = 0;
    for (bool on : acOn) {
        count += on ? 1 : 0;
    }
    return count;
}
