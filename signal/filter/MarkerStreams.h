#pragma once

#include "signal/filter/FilterStage.h"

#include <cstdint>
#include <memory>
#include <vector>

// A mark stream (one byte per sample, non-zero = event) delayed by n samples: the buffer holds the
// last n bytes of the previous block, then the current block, so output index i is the source byte
// of sample i - n.
class MarkerDelayLine {
public:
    MarkerDelayLine(const uint8_t* source, uint32_t blockLength, uint32_t delay);
    void shift();
    const uint8_t* output() const { return buffer_.data(); }
    uint32_t delay() const { return delay_; }

private:
    const uint8_t* source_;
    uint32_t blockLength_;
    uint32_t delay_;
    std::vector<uint8_t> buffer_;
};

// A mark stream thinned from L to K samples: each output sample keeps the first mark of its
// L / K inputs; a second mark in the same output sample is dropped and counts as a collision.
class MarkerDecimator {
public:
    // With carryCollisions a mark that finds its output sample taken is not dropped but held
    // pending and put into the next free output sample, in this block or the next; one mark is
    // held at most.
    MarkerDecimator(const uint8_t* source, uint32_t inputLength, uint32_t outputLength, bool carryCollisions = false);
    void decimate();
    const uint8_t* source() const { return source_; }
    const uint8_t* output() const { return output_.data(); }
    uint32_t outputLength() const { return static_cast<uint32_t>(output_.size()); }
    bool collision() const { return collision_; }
    bool collisionInBlock() const { return collisionInBlock_; }
    // A carried mark that has not found its output sample yet.
    bool pending() const { return pending_ != 0; }

private:
    void place(uint32_t index, uint8_t mark);

    const uint8_t* source_;
    uint32_t inputLength_;
    uint32_t factor_;
    std::vector<uint8_t> output_;
    bool carryCollisions_;
    bool collision_ = false;
    bool collisionInBlock_ = false;
    uint8_t pending_ = 0;
    // The first output sample the pending mark may take.
    uint32_t pendingFrom_ = 0;
};

// The trigger marks (source 0) and tacho marks (source 1) of a block, delayed and decimated to
// match each filter chain's output. Chains with the same delay or output length share streams.
// A source that is null carries no marks.
class MarkerStreams {
public:
    void init(const uint8_t* triggerMarks, const uint8_t* tachoMarks, uint32_t blockLength);
    // The trigger and tacho marks aligned with a stage's output.
    void streamsFor(const FilterStage& stage, const uint8_t*& trigger, const uint8_t*& tacho);
    // Once per block, before anyone reads marks.
    void advance();
    bool anyCollision() const;
    bool anyCollisionInBlock() const;

private:
    const uint8_t* sources_[2] = { nullptr, nullptr };
    uint32_t blockLength_ = 0;
    std::vector<std::unique_ptr<MarkerDelayLine>> delayed_[2];
    std::vector<std::unique_ptr<MarkerDecimator>> decimated_[2];
};
