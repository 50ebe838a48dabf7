/*
 * Keeps inner processors in step with the composite that owns them. They start on the composite's
 * filter bank, and a pair hands them its blocks and computes its own result once both are
 * complete.
 */
#include "signal/processor/CompositeProcessor.h"

#include "signal/filter/FilterBank.h"

bool CompositeProcessor::startInners(int argument)
{
    for (const auto& inner : inners_) {
        if (!inner->Start(filterBank, argument)) {
            return false;
        }
        inner->rearm();
    }
    return true;
}

void CompositeProcessor::nameCoefficientFiles(std::vector<const char*>& files) const
{
    for (const auto& inner : inners_) {
        inner->nameCoefficientFiles(files);
    }
}

void CompositeProcessor::rearmInners()
{
    trigger.copyFired(true);
    // The composite's own gate is settled first, because the inner gates copy its state below.
    if (done || rearmsTrigger()) {
        trigger.reset();
    }
    for (const auto& inner : inners_) {
        inner->copyGate(trigger.fired());
        inner->rearm();
    }
}

void CompositeProcessor::updateProgress()
{
    for (const auto& inner : inners_) {
        inner->updateProgress();
    }
    // This clears newResult, which holds back a pair's processBlock as long as it is set.
    DataProcessor::updateProgress();
}

bool InnerPairProcessor::setup(int argument)
{
    releaseBuffers();
    if (inners_.size() != 2 || !startInners(argument)) {
        return false;
    }
    // A limit checker does not open the gate of a composite: only free run does.
    trigger.setup(filterBank->freeRun(), 0, 0);
    newResult = false;
    done = true;
    return true;
}

void InnerPairProcessor::processBlock()
{
    if (setupFailed() || done || newResult) {
        return;
    }
    inners_[0]->processBlock();
    // Nothing is remembered between calls: both inner processors must report complete within the
    // same call.
    const bool firstComplete = inners_[0]->isComplete();
    inners_[1]->processBlock();
    if (firstComplete && inners_[1]->isComplete()) {
        computeResult();
    }
}
