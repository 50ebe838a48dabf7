/*
 * Takes values that the filter bank supplies for DC channels, either one channel or a pair of
 * probe gaps, scales and averages them and stores the outcome in the target buffer. setup obtains
 * pointers to the live inputs and to the trigger state, and it leaves done set, so processBlock
 * ignores blocks until done is cleared. After that a call takes at most one value per input, and
 * newResult blocks further values until it is cleared too.
 */
#include "signal/processor/DataProcessorDc.h"

#include "core/buffer/DataBufferGaps.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/util/NoValue.h"
#include "signal/filter/FilterBank.h"
#include "signal/processor/DefinitionValues.h"
#include "signal/processor/OnlineCellProvider.h"

#include <mutex>

// ---- DataProcessorDc

DataProcessorDc::DataProcessorDc() = default;

DataProcessorDc::~DataProcessorDc() = default;

bool DataProcessorDc::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    static_ = dynamic_cast<k6200::DataBufferStatic*>(target);
    return static_ != nullptr;
}

bool DataProcessorDc::setup(int)
{
    done = true;
    newResult = false;
    averager_ = valueAveragerOf(definition(), runInputs.settings.floatingAvg);
    trigger.setup(firedAtStart(), 0, 0);
    return filterBank->dcValue(&channels[0], input_, dcValues_);
}

void DataProcessorDc::processBlock()
{
    if (setupFailed() || done || newResult) {
        return;
    }
    trigger.copyFired(dcValues_->triggerSeen != 0);
    // A closed trigger returns before newResult is set, so the next call looks at the trigger
    // state again.
    if (!trigger.fired()) {
        return;
    }
    newResult = true;
    applyChannelFlags();
    // With factor 50 and offset -10, an input of 2.0 becomes 90.
    double value = *input_ * factor[0] + offset[0];
    addCyclic(*averager_, value);
    storeAveragedValue(*static_, *averager_, value);
}

// ---- DataProcessorGaps

void DataProcessorGaps::releaseBuffers()
{
    converter_.release();
    for (SpectrumAverager& averager : averagers_) {
        averager.init(1, 1, SpectrumAverager::Linear, false);
    }
}

bool DataProcessorGaps::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    gaps_ = dynamic_cast<k6200::DataBufferGaps*>(target);
    return gaps_ != nullptr;
}

bool DataProcessorGaps::setup(int)
{
    releaseBuffers();
    done = true;
    newResult = false;
    const uint8_t* count = definition().getAverageCount();
    for (SpectrumAverager& averager : averagers_) {
        // Without an average count, one pair of gaps completes the result.
        averager.init(1, count != nullptr ? *count : 1, SpectrumAverager::Linear, false);
    }
    trigger.setup(firedAtStart(), 0, 0);
    // Both requests fill the same dcValues_, so one triggerSeen gates both probes in processBlock.
    if (!filterBank->dcValue(&channels[0], inputs_[0], dcValues_) || !filterBank->dcValue(&channels[1], inputs_[1], dcValues_)) {
        return false;
    }
    std::lock_guard lock(*gaps_);
    positionKnown_ = converter_.setAngles(gaps_->sensors.dc[0].angle, gaps_->sensors.dc[1].angle);
    return true;
}

void DataProcessorGaps::processBlock()
{
    if (setupFailed() || done || newResult) {
        return;
    }
    trigger.copyFired(dcValues_->triggerSeen != 0);
    if (!trigger.fired()) {
        return;
    }
    newResult = true;
    applyChannelFlags();
    // x and y keep kNoValue when the angles give no position; the gaps are stored all the same.
    double x = kNoValue;
    double y = kNoValue;
    {
        std::lock_guard lock(*gaps_);
        double a = *inputs_[0] * factor[0] + offset[0];
        double b = *inputs_[1] * factor[1] + offset[1];
        averagers_[0].averageLinear(&a);
        averagers_[1].averageLinear(&b);
        header.averages = static_cast<uint8_t>(averagers_[0].count());
        // setup chose Linear, so an average count of 4 finishes the result on the fourth pair.
        // Both averagers advance together, which is why the first one speaks for both.
        done = averagers_[0].mode() != SpectrumAverager::Exponential && averagers_[0].count() >= averagers_[0].averages();
        if (positionKnown_) {
            converter_.transformPoint(a, b, x, y);
        }
        gaps_->a = a;
        gaps_->b = b;
        gaps_->x = x;
        gaps_->y = y;
        gaps_->storeResult(header, done);
        if (done && onlineCell != nullptr && gaps_->processorData.size() >= 2) {
            gaps_->processorData[0] = x;
            gaps_->processorData[1] = y;
        }
    }
    if (done && onlineCell != nullptr) {
        onlineCell->save();
    }
    // After an intermediate average the trigger closes only if rearmsTrigger asks for it;
    // otherwise the next value is taken without a new trigger.
    if (done || rearmsTrigger()) {
        trigger.reset();
    }
}
