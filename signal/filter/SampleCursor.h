#pragma once

#include <cstdint>

// Tells a processor, raw sample by raw sample, when its slower signal has a new sample and at
// which index of its output block.
class SampleCursor {
public:
    // False when the raw length is not a whole multiple of the output length.
    bool init(uint32_t rawLength, uint32_t outputLength);
    // At the start of a block: a sample at output index 0.
    void restart();
    // Without branches: every raw sample passes here for every cursor, and cursors of different
    // ratios side by side defeat the branch predictor.
    void advance()
    {
        ++phase_;
        const bool wraps = phase_ >= ratio_;
        outputIndex_ += wraps ? 1 : 0;
        phase_ = wraps ? 0 : phase_;
    }

    uint32_t rawLength() const { return rawLength_; }
    uint32_t outputLength() const { return outputLength_; }
    // A new sample comes with every wrap of the phase.
    bool hasSample() const { return phase_ == 0; }
    uint32_t outputIndex() const { return outputIndex_; }
    uint32_t ratio() const { return ratio_; }

private:
    uint32_t rawLength_ = 0;
    uint32_t outputLength_ = 0;
    uint32_t phase_ = 0;
    uint32_t ratio_ = 0;
    uint32_t outputIndex_ = 0;
};
