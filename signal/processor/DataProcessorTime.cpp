/*
 * Collects waveforms into a time buffer, together with their marks and extremes. The first class
 * averages blocks of fixed length; the second gathers a single waveform whose length follows from
 * the trigger and tacho marks, and gives a low speed result if the buffer fills up first. Both
 * scale the samples inside the collecting block, store them under the buffer's lock, save the
 * online cell after releasing it and only then let the block go.
 */
#include "signal/processor/DataProcessorTime.h"

#include "core/buffer/DataBufferTime.h"
#include "core/measure/MeasLimits.h"
#include "core/result/ResultStatus.h"
#include "signal/detect/VectorStatistics.h"
#include "signal/fft/VectorKernels.h"
#include "signal/filter/FilterBank.h"
#include "signal/processor/OnlineCellProvider.h"
#include "signal/processor/SignalRequests.h"

#include <algorithm>
#include <mutex>

namespace {

FilterSpec waveformSpec(const k6200::MeasParams& params, uint8_t channel, int32_t integration)
{
    if (params.dataType() == k6200::DataTypeDemodTime) {
        return envelopeSignalSpec(params, channel, integration);
    }
    return bandSignalSpec(params, channel, params.getSamplingRate(), integration);
}

// Under the buffer's lock: the waveform of n samples with its marks, and its extremes.
void storeWaveform(k6200::DataBufferTime& buffer, const double* samples, const uint8_t* marks, uint32_t n)
{
    // Precondition: samples and flags in the buffer already hold at least n elements, as nothing
    // is resized here.
    std::copy_n(samples, n, buffer.samples.begin());
    std::copy_n(marks, n, buffer.flags.begin());
    // For an empty range minmax_element returns its end, which must not be dereferenced.
    if (n > 0) {
        const auto [low, high] = std::minmax_element(samples, samples + n);
        buffer.minimum = *low;
        buffer.maximum = *high;
    } else {
        buffer.minimum = 0.0;
        buffer.maximum = 0.0;
    }
}

} // namespace

// ---- DataProcessorTime

void DataProcessorTime::releaseBuffers()
{
    CollectingProcessor::releaseBuffers();
    averager_.init(0, 1, SpectrumAverager::Linear, false);
}

bool DataProcessorTime::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    time_ = dynamic_cast<k6200::DataBufferTime*>(target);
    return time_ != nullptr;
}

bool DataProcessorTime::setup(int)
{
    releaseBuffers();
    const k6200::MeasParams& params = definition();
    FilterSpec request = waveformSpec(params, channels[0], integrationSteps[0]);
    // A length of 0 is refused before a filter is requested, since such a block could hold no
    // waveform.
    if (dataLength == 0 || !filterBank->request(request, nullptr, binding_)) {
        return false;
    }
    block_.init(dataLength, 0);
    const uint8_t* averages = params.getAverageCount();
    averager_.init(static_cast<int>(dataLength), averages != nullptr ? *averages : 1, SpectrumAverager::Linear, false);
    header.triggerPosition = pretriggerOffset(filterBank->pretrigger(), dataLength);
    setupGate(dataLength);
    return true;
}

void DataProcessorTime::computeResult()
{
    applyChannelFlags();
    double* samples = block_.channel(0);
    // Scaling precedes averaging, so what is averaged is already in the measurement's unit.
    VectorKernels::scale(samples, static_cast<int>(dataLength), factor[0]);
    // The average replaces the block's samples; the extremes and the RMS below are therefore those
    // of the averaged waveform.
    averager_.averageLinear(samples);
    header.averages = static_cast<uint8_t>(averager_.count());
    done = averager_.count() >= averager_.averages();
    {
        std::lock_guard lock(*time_);
        // Marks are not averaged: those stored belong to the latest block.
        storeWaveform(*time_, samples, block_.marks(), dataLength);
        time_->storeResult(header, done);
        if (done && onlineCell != nullptr && !time_->processorData.empty()) {
            time_->processorData[0] = rms(samples, static_cast<int>(dataLength));
        }
    }
    if (done && onlineCell != nullptr) {
        onlineCell->save();
    }
    afterResult(block_, false);
}

// ---- DataProcessorTimeSpeedControled

void DataProcessorTimeSpeedControled::releaseBuffers()
{
    block_.release();
}

bool DataProcessorTimeSpeedControled::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    time_ = dynamic_cast<k6200::DataBufferTime*>(target);
    return time_ != nullptr;
}

bool DataProcessorTimeSpeedControled::setup(int)
{
    releaseBuffers();
    const k6200::MeasParams& params = definition();
    FilterSpec request = bandSignalSpec(params, channels[0], params.getSamplingRate(), integrationSteps[0]);
    if (dataLength == 0 || !filterBank->request(request, nullptr, binding_)) {
        return false;
    }
    block_.init(dataLength, 0);
    setupTriggerIntervals();
    // Blocks are ignored until done is cleared for a run.
    done = true;
    return true;
}

void DataProcessorTimeSpeedControled::processBlock()
{
    if (setupFailed() || newResult || done) {
        return;
    }
    const SampleCursor& cursor = *binding_->cursor;
    // Not every call brings an output sample for this signal; the index is read after this check.
    if (!cursor.hasSample()) {
        return;
    }
    const uint32_t i = cursor.outputIndex();
    // Trigger mark, sample and tacho mark are taken at the same index, which keeps the marks
    // aligned with the waveform. In any state other than the two handled below, gathering goes on
    // with the next call.
    const Intervals state = gatherIntervals(block_, binding_->triggerMarks[i], binding_->firstOutput[i], binding_->tachoMarks[i]);
    if (state == Intervals::Complete) {
        computeResult();
    } else if (state == Intervals::Overflow) {
        // The marks did not come within the buffer: the speed is too low for it.
        block_.restart();
        // The length is cleared before publishing, so the low speed result does not claim samples.
        header.dataLength = 0;
        publishResult(time_, ResultStatus::LowSpeed);
    }
}

void DataProcessorTimeSpeedControled::computeResult()
{
    applyChannelFlags();
    // A block that is not full has gathered as many samples as its position says: 3000 of 4096
    // give n = 3000. A full one counts its whole capacity.
    const uint32_t n = block_.full() ? block_.capacity() : block_.position();
    header.dataLength = n;
    double* samples = block_.channel(0);
    VectorKernels::scale(samples, static_cast<int>(n), factor[0]);
    // One gathered waveform is the whole result, so it is done at once.
    header.averages = 1;
    done = true;
    newResult = true;
    {
        std::lock_guard lock(*time_);
        storeWaveform(*time_, samples, block_.marks(), n);
        time_->storeResult(header, true);
        if (onlineCell != nullptr && !time_->processorData.empty()) {
            time_->processorData[0] = rms(samples, static_cast<int>(n));
        }
    }
    if (onlineCell != nullptr) {
        onlineCell->save();
    }
    trigger.reset();
    // samples points into the block, so the restart has to wait until the waveform has been stored
    // and its RMS taken.
    block_.restart();
}
