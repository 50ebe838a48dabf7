/*
 * Reduces the high-passed signal to a curve of minima and a curve of maxima. Each sample goes into
 * the decimator, and only a finished interval moves on through acquire into the block. When the
 * block holds dataLength intervals, computeResult copies it to the result buffer and rearms the
 * trigger for the next one.
 */
#include "signal/processor/DataProcessorZelt.h"

#include "core/buffer/DataBufferZelt.h"
#include "signal/detect/VectorStatistics.h"
#include "signal/filter/FilterBank.h"
#include "signal/processor/OnlineCellProvider.h"

#include <algorithm>
#include <cmath>
#include <mutex>

bool DataProcessorZelt::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    zelt_ = dynamic_cast<k6200::DataBufferZelt*>(target);
    return zelt_ != nullptr;
}

bool DataProcessorZelt::setup(int)
{
    releaseBuffers();
    const k6200::MeasParams& params = definition();
    const int32_t sourceRate = filterBank->sourceRate();
    FilterSpec request;
    request.channel = channels[0];
    request.rate = sourceRate;
    request.highPass = static_cast<float>(params.getFmin());
    // This lies above half the sampling rate, beyond any frequency the samples can hold.
    request.lowPass = static_cast<float>(sourceRate);
    const float* zeltRate = params.getZeltSamplingRate();
    // The order matters: zeltRate is tested before it is dereferenced. An empty length is refused
    // because computeResult divides by it and reads the extremes of the curves.
    if (dataLength == 0 || zeltRate == nullptr || !filterBank->request(request, nullptr, binding_)
        || !decimator_.init(sourceRate, static_cast<int32_t>(*zeltRate), factor[0])) {
        return false;
    }
    block_.init(dataLength, 0);
    header.triggerPosition = pretriggerOffset(filterBank->pretrigger(), dataLength);
    setupGate(dataLength);
    return true;
}

void DataProcessorZelt::processBlock()
{
    if (setupFailed()) {
        return;
    }
    const SampleCursor& cursor = *binding_->cursor;
    if (!cursor.hasSample()) {
        return;
    }
    const uint32_t i = cursor.outputIndex();
    if (!decimator_.add(binding_->firstOutput[i], binding_->tachoMarks[i], binding_->triggerMarks[i])) {
        return;
    }
    // The minimum goes in first and the maximum second, which is how computeResult reads channels
    // 0 and 1.
    if (acquire(ring_, block_, decimator_.triggerMark(), decimator_.minimum(), decimator_.maximum(),
            decimator_.tachoMark())) {
        computeResult();
    }
}

void DataProcessorZelt::computeResult()
{
    applyChannelFlags();
    const double* minima = block_.channel(0);
    const double* maxima = block_.channel(1);
    const uint32_t n = dataLength;
    header.averages = 1;
    done = true;
    {
        // The lock covers the buffer's curves, values and header together and ends with this
        // scope, since the online cell must be saved with the lock left.
        std::lock_guard lock(*zelt_);
        std::copy_n(minima, n, zelt_->minimumCurve.begin());
        std::copy_n(maxima, n, zelt_->maximumCurve.begin());
        std::copy_n(block_.marks(), n, zelt_->flags.begin());
        zelt_->minimum = *std::min_element(minima, minima + n);
        zelt_->maximum = *std::max_element(maxima, maxima + n);
        zelt_->storeResult(header, true);
        if (onlineCell != nullptr && !zelt_->processorData.empty()) {
            // n minima and n maxima share one mean, hence the divisor 2n.
            zelt_->processorData[0] = std::sqrt((energy(maxima, static_cast<int>(n)) + energy(minima, static_cast<int>(n))) / (2.0 * n));
        }
    }
    if (onlineCell != nullptr) {
        onlineCell->save();
    }
    // Only now may the block be emptied, as minima and maxima point into it.
    block_.restart();
    trigger.reset();
}
