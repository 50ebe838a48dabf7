#pragma once

#include <cstdint>

// Tells a processor, raw sample by raw sample, when its slower signal has a new sample and at
// which index of its output block. It reads the raw position its owner keeps, so stepping through
// a block costs nothing per cursor.
class SampleCursor {
public:
    // False when the raw length is not a whole multiple of the output length. position stays with
    // the owner for the cursor's life.
    bool init(uint32_t rawLength, uint32_t outputLength, const uint32_t* position);

    uint32_t rawLength() const { return rawLength_; }
    uint32_t outputLength() const { return outputLength_; }
    // A new sample at every whole multiple of the ratio.
    bool hasSample() const { return shift_ >= 0 ? (*position_ & (ratio_ - 1)) == 0 : *position_ % ratio_ == 0; }
    uint32_t outputIndex() const { return shift_ >= 0 ? *position_ >> shift_ : *position_ / ratio_; }
    // The output samples at raw positions before this one.
    uint32_t outputsBefore(uint32_t rawPosition) const
    {
        const uint32_t last = rawPosition + ratio_ - 1;
        return shift_ >= 0 ? last >> shift_ : last / ratio_;
    }
    uint32_t ratio() const { return ratio_; }

private:
    const uint32_t* position_ = nullptr;
    uint32_t rawLength_ = 0;
    uint32_t outputLength_ = 0;
    uint32_t ratio_ = 0;
    int shift_ = -1; // the ratio's power of two, -1 for other ratios
};
