/*
 * Collects blocks of the band signal and turns them into an averaged cepstrum. setup fixes the
 * block length from the line count, requests the signal, then sizes the transform, the block store
 * and the gate in that order. computeResult processes a block, copies the curve and its extremes
 * into the buffer under the lock, and lets the averager decide whether the measurement is
 * finished.
 */
#include "signal/processor/DataProcessorCeps.h"

#include "core/buffer/DataBufferCeps.h"
#include "core/util/BandTable.h"
#include "signal/filter/FilterBank.h"
#include "signal/processor/DefinitionValues.h"
#include "signal/processor/OnlineCellProvider.h"
#include "signal/processor/SignalRequests.h"

#include <algorithm>
#include <mutex>

void DataProcessorCeps::releaseBuffers()
{
    cepstrum_.release();
    CollectingProcessor::releaseBuffers();
}

bool DataProcessorCeps::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    ceps_ = dynamic_cast<k6200::DataBufferCeps*>(target);
    return ceps_ != nullptr;
}

bool DataProcessorCeps::setup(int)
{
    releaseBuffers();
    const k6200::MeasParams& params = definition();
    const uint32_t* lineCount = params.getLineCount();
    int32_t length = 0;
    // Without a line count there is no block length: the kind refuses the definition.
    if (lineCount == nullptr || !findBandStep(*lineCount, nullptr, &length)) {
        return false;
    }
    header.triggerPosition = pretriggerOffset(filterBank->pretrigger(), static_cast<uint32_t>(length));
    FilterSpec request = bandSignalSpec(params, channels[0], params.getSamplingRate(), integrationSteps[0]);
    if (!filterBank->request(request, nullptr, binding_)) {
        return false;
    }
    if (!cepstrum_.init(lineCount, windowOf(params), params.getSamplePeriod(), header.triggerPosition, factor[0],
            averageCountOf(params))) {
        return false;
    }
    // The store and the gate take their length from the transform, so this has to follow its init.
    const auto n = static_cast<uint32_t>(cepstrum_.length());
    block_.init(n, filterBank->settingWhenUntriggered(params.getOverlap()));
    setupGate(n);
    return true;
}

void DataProcessorCeps::computeResult()
{
    applyChannelFlags();
    cepstrum_.process(block_.channel(0));
    const SpectrumAverager& averager = cepstrum_.averager();
    {
        std::lock_guard lock(*ceps_);
        // The copy stays within both the data length and the buffer's capacity; at n = 0 the
        // extremes are skipped, because there would be no element to dereference.
        const auto n = static_cast<int32_t>(std::min<uint32_t>(dataLength, ceps_->capacity));
        cepstrum_.magnitude(ceps_->values.data(), n);
        header.averages = static_cast<uint8_t>(averager.count());
        // An exponential average never finishes by itself; in another mode with 4 averages the
        // result is done once the count reaches 4.
        done = averager.mode() != SpectrumAverager::Exponential && averager.count() >= averager.averages();
        if (n > 0) {
            const auto [low, high] = std::minmax_element(ceps_->values.begin(), ceps_->values.begin() + n);
            ceps_->minimum = *low;
            ceps_->maximum = *high;
        }
        ceps_->storeResult(header, done);
    }
    if (done && onlineCell != nullptr) {
        onlineCell->save();
    }
    afterResult(block_, true);
}
