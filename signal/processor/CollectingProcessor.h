#pragma once

#include "signal/filter/ChainBinding.h"
#include "signal/processor/DataProcessor.h"

// A kind that gathers the samples of each result through the trigger gate: a pre-trigger ring and
// the result's store, both of the layout Store. The store takes the bound signals as its layout has
// room for them: the first signal, the second when it holds two channels, and the tacho marks when
// it keeps marks. The result is computed as soon as the store is full.
template <typename Store> class CollectingProcessor : public DataProcessor {
public:
    void releaseBuffers() override
    {
        ring_.release();
        block_.release();
    }
    bool isDone() const override { return done && ring_.full(); }
    uint32_t sampleCount() const override { return block_.position(); }
    void processBlock() override
    {
        if (setupFailed() || !binding_->cursor->hasSample()) {
            return;
        }
        if (acquireSample(binding_->cursor->outputIndex())) {
            computeResult();
        }
    }
    const SampleCursor* pacingCursor() const override { return setupFailed() ? nullptr : binding_->cursor; }

protected:
    virtual void computeResult() = 0;

    // The gate for results of length samples, with a pre-trigger ring of the unit's share of them;
    // the processor ends its set-up done.
    void setupGate(uint32_t length)
    {
        ring_.init(setupPretriggerGate(length), 0);
        done = true;
    }

    // The bound signals at output index i into the ring or the store; true when the store is full.
    bool acquireSample(uint32_t i)
    {
        const ChainBinding& b = *binding_;
        const uint8_t mark = b.triggerMarks[i];
        if constexpr (Store::channelCount == 1 && !Store::keepsMarks) {
            return acquire(ring_, block_, mark, b.firstOutput[i]);
        } else if constexpr (Store::channelCount == 1) {
            return acquire(ring_, block_, mark, b.firstOutput[i], b.tachoMarks[i]);
        } else if constexpr (!Store::keepsMarks) {
            return acquire(ring_, block_, mark, b.firstOutput[i], b.secondOutput[i]);
        } else {
            return acquire(ring_, block_, mark, b.firstOutput[i], b.secondOutput[i], b.tachoMarks[i]);
        }
    }

    ChainBinding* binding_ = nullptr;
    Store ring_;
    Store block_;
};
