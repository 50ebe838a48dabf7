#pragma once

#include <cstdint>
#include <vector>

#include "frame/FrameFormat.h"

// Where the parts of a sample block lie for one format and head position: the head in front of
// or behind the frames; in each frame 8 sub-samples of 3 bytes per slot channel, then the tacho
// byte. Set up once; the queries are arithmetic.
class BlockLayout {
public:
    // Most frames per block a format may name; the system itself always uses 1024.
    static constexpr int32_t MaxFramesPerBlock = 65536;

    // False when the format cannot describe a block (no frames, too many, a trailer that cannot
    // hold the head, or a block too large to address).
    bool setup(const FrameFormat& format, bool headFirst);

    int32_t blockSize() const { return blockSize_; }
    int32_t framesPerBlock() const { return framesPerBlock_; }
    int32_t frameSize() const { return frameSize_; }
    int32_t samplesPerBlock() const { return framesPerBlock_ * SubSamplesPerFrame; }
    int32_t headOffset() const { return headOffset_; }
    int32_t dataOffset() const { return dataOffset_; }
    // Channels in slot order, each enabled channel once.
    const std::vector<int>& slotChannels() const { return slotChannels_; }
    // Bytes of one sub-sample: 3 per slot channel.
    int32_t subSampleSize() const { return 3 * static_cast<int32_t>(slotChannels_.size()); }

    // The first sub-sample of a frame; the next ones follow subSampleSize() apart.
    const uint8_t* frameAt(const uint8_t* block, int32_t frame) const { return block + dataOffset_ + frame * frameSize_; }
    uint8_t* frameAt(uint8_t* block, int32_t frame) const { return block + dataOffset_ + frame * frameSize_; }
    // Bit l of a frame's tacho byte is the tacho level during its sub-sample l.
    uint8_t tachoByte(const uint8_t* frame) const { return frame[frameSize_ - 1]; }

private:
    int32_t framesPerBlock_ = 0;
    int32_t frameSize_ = 0;
    int32_t blockSize_ = 0;
    int32_t headOffset_ = 0;
    int32_t dataOffset_ = 0;
    std::vector<int> slotChannels_;
};
