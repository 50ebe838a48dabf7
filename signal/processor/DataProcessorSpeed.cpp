/*
 * Turns the filter bank's block speed, or the manual speed in its place, into an averaged static
 * value. processBlock waits for the trigger, picks the speed and hands it to computeResult, which
 * converts, averages and stores it; while done or newResult is set, blocks are ignored.
 */
#include "signal/processor/DataProcessorSpeed.h"

#include "core/buffer/DataBufferStatic.h"
#include "core/result/ResultStatus.h"
#include "signal/filter/FilterBank.h"
#include "signal/processor/DefinitionValues.h"
#include "signal/processor/OnlineCellProvider.h"

#include <limits>

DataProcessorSpeed::DataProcessorSpeed() = default;

DataProcessorSpeed::~DataProcessorSpeed() = default;

bool DataProcessorSpeed::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    static_ = dynamic_cast<k6200::DataBufferStatic*>(target);
    return static_ != nullptr;
}

bool DataProcessorSpeed::setup(int)
{
    done = true;
    newResult = false;
    averager_ = valueAveragerOf(definition(), runInputs.settings.floatingAvg);
    trigger.setup(firedAtStart(), 0, 0);
    return true;
}

void DataProcessorSpeed::processBlock()
{
    if (setupFailed() || done || newResult) {
        return;
    }
    if (!trigger.fired() && !trigger.update(filterBank->rawTriggerMark())) {
        return;
    }
    double speed = filterBank->blockSpeed();
    // The limit is the smallest normal positive double, so zero and negative speeds count as
    // missing too.
    if (speed < std::numeric_limits<double>::min()) {
        speed = manualSpeed;
        if (speed <= 0.0) {
            // No speed at all: once the tacho meter has changed, the run ends with an empty result.
            if (filterBank->pulseSeen()) {
                publishResult(static_, ResultStatus::LowSpeed);
                restartAverage(*averager_);
            }
            return;
        }
    }
    computeResult(speed);
}

void DataProcessorSpeed::computeResult(double speed)
{
    newResult = true;
    applyChannelFlags();
    // A linear conversion to the measurement's unit: factor 60 and offset 0 turn 25 into 1500.
    double value = factor[0] * speed + offset[0];
    addCyclic(*averager_, value);
    storeAveragedValue(*static_, *averager_, value);
}
