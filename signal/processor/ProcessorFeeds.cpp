/*
 * Sorts the processors once per run in set, then drives them block by block in feed. Runs are
 * handed over before the bank moves, and the others are called as it steps through the block.
 */
#include "signal/processor/ProcessorFeeds.h"

#include <numeric>

#include "signal/filter/FilterBank.h"
#include "signal/filter/SampleCursor.h"
#include "signal/processor/DataProcessor.h"

void ProcessorFeeds::set(const std::vector<DataProcessor*>& processors)
{
    feeds_.clear();
    runs_.clear();
    // Zero is neutral for gcd: ratios 4 and 6 give 4, then 2. A processor without a cursor makes
    // it 1, and it stays 1.
    step_ = 0;
    for (DataProcessor* processor : processors) {
        if (processor->setupFailed()) {
            continue;
        }
        if (processor->takesRuns()) {
            runs_.push_back(processor);
            continue;
        }
        const SampleCursor* cursor = processor->pacingCursor();
        feeds_.push_back({ processor, cursor });
        step_ = cursor != nullptr ? std::gcd(step_, cursor->ratio()) : 1;
    }
}

void ProcessorFeeds::feed(FilterBank& bank) const
{
    const uint32_t length = bank.blockLength();
    // Processors share no state within a block, so one that takes runs may take it all at once.
    for (DataProcessor* processor : runs_) {
        processor->processRun(0, length);
    }
    // Without feeds the step may still be 0, so the bank is moved by the whole block instead.
    if (feeds_.empty()) {
        bank.nextSample(length);
        return;
    }
    do {
        for (const Feed& feed : feeds_) {
            if (feed.cursor == nullptr || feed.cursor->hasSample()) {
                feed.processor->processBlock();
            }
        }
    } while (bank.nextSample(step_));
}
