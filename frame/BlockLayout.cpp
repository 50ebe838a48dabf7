/*
 * Checks a format before storing its sizes and offsets, so a refused one leaves the earlier layout
 * untouched.
 */
#include "frame/BlockLayout.h"

#include <climits>

#include "frame/BlockHead.h"

bool BlockLayout::setup(const FrameFormat& format, bool headFirst)
{
    // The frame limit comes first because dataSize() multiplies in 32 bits: at most 65536 * 97
    // bytes, so only adding the trailer needs 64.
    if (format.framesPerBlock <= 0 || format.framesPerBlock > MaxFramesPerBlock
        || format.trailerSize < static_cast<int32_t>(BlockHead::Size)
        || static_cast<int64_t>(format.dataSize()) + format.trailerSize > INT32_MAX) {
        return false;
    }
    framesPerBlock_ = format.framesPerBlock;
    frameSize_ = format.frameSize();
    blockSize_ = format.blockSize();
    headOffset_ = headFirst ? 0 : format.dataSize();
    dataOffset_ = headFirst ? static_cast<int32_t>(BlockHead::Size) : 0;
    slotChannels_ = format.slotChannels();
    return true;
}
