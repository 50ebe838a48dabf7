#pragma once

#include <cstdint>
#include <vector>

class DataProcessor;
class FilterBank;
class SampleCursor;

// Hands each filtered block of a measuring module to its processors: those that take runs get the
// block in one call, the others a call at every raw position where their pacing cursor has a
// sample, or at every position when they have none. When every one of them has a cursor, no
// position between two common multiples of the cursors' ratios has a sample for any of them, so
// only those multiples are visited; the calls and their order are the same.
class ProcessorFeeds {
public:
    // The processors of a run, in calling order, once they are started (their cursors are set).
    // Processors whose set-up failed do nothing with a block and are left out.
    void set(const std::vector<DataProcessor*>& processors);
    // One block of the bank, which stands at the block's first position; leaves it past the last.
    void feed(FilterBank& bank) const;
    // The raw positions from one visited position to the next.
    uint32_t step() const { return step_; }

private:
    struct Feed {
        DataProcessor* processor;
        const SampleCursor* cursor;
    };
    std::vector<Feed> feeds_;
    std::vector<DataProcessor*> runs_;
    uint32_t step_ = 1;
};
