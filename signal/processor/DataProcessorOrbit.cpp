/*
 * Turns the signals of two probes into the shaft's X/Y path or into the largest distance of that
 * path from the origin. Setup requests both signals from the filter bank in one binding, sizes a
 * common store and sets the converter up on that store. A gathered block is scaled in place,
 * transformed and written to the target buffer under that buffer's lock; the online cell is saved
 * after the lock is released. The plain kinds gather a fixed length behind a gate, while the
 * speed-controlled kinds gather by trigger marks and report low speed when the store overflows
 * first.
 */
#include "signal/processor/DataProcessorOrbit.h"

#include "core/buffer/DataBufferOrbit.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/measure/MeasLimits.h"
#include "core/result/ResultStatus.h"
#include "signal/detect/VectorStatistics.h"
#include "signal/fft/VectorKernels.h"
#include "signal/filter/FilterBank.h"
#include "signal/processor/DefinitionValues.h"
#include "signal/processor/OnlineCellProvider.h"
#include "signal/processor/SignalRequests.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// The extremes of the n values of every array.
void extremes(std::initializer_list<const double*> arrays, uint32_t n, double& minimum, double& maximum)
{
    // These zeros are the result only when there is no value at all. The first value replaces
    // both, so 3 and 5 give a minimum of 3, not 0.
    minimum = 0.0;
    maximum = 0.0;
    bool first = true;
    for (const double* array : arrays) {
        for (uint32_t i = 0; i < n; ++i) {
            minimum = first ? array[i] : std::min(minimum, array[i]);
            maximum = first ? array[i] : std::max(maximum, array[i]);
            first = false;
        }
    }
}

// Probe arrays, marks, X and Y of n samples into the orbit buffer (under its lock), with the
// extremes over all four arrays and the RMS of X and Y as the online values.
void storeOrbit(k6200::DataBufferOrbit& orbit, const OrbitConverter& converter, const double* a, const double* b,
    const uint8_t* marks, uint32_t n, bool withOnline)
{
    // The clamp keeps the copies and the transform inside the orbit's arrays when the store holds
    // more samples than they do.
    n = std::min(n, orbit.capacity);
    std::copy_n(a, n, orbit.a.begin());
    std::copy_n(b, n, orbit.b.begin());
    std::copy_n(marks, n, orbit.flags.begin());
    // No input is passed here: the converter was set up on the store's channels, so these must
    // already be scaled, and averaged where the kind averages, before this call.
    converter.transform(orbit.x.data(), orbit.y.data(), static_cast<int32_t>(n));
    extremes({ orbit.a.data(), orbit.b.data(), orbit.x.data(), orbit.y.data() }, n, orbit.minimum, orbit.maximum);
    if (withOnline && orbit.processorData.size() >= 2) {
        orbit.processorData[0] = rms(orbit.x.data(), static_cast<int>(n));
        orbit.processorData[1] = rms(orbit.y.data(), static_cast<int>(n));
    }
}

} // namespace

// ---- ProbePairProcessor

void ProbePairProcessor::releaseBuffers()
{
    // The converter was set up with pointers to the store's channels, so it lets go of them before
    // the base class releases its buffers.
    converter_.release();
    CollectingProcessor::releaseBuffers();
}

bool ProbePairProcessor::setupProbes(uint32_t capacity)
{
    const k6200::MeasParams& params = definition();
    // The code below indexes the second entry of the channels and integration steps, so a single
    // channel is refused here.
    if (capacity == 0 || channelCount < 2) {
        return false;
    }
    const int32_t rate = params.getSamplingRate();
    FilterSpec first = bandSignalSpec(params, channels[0], rate, integrationSteps[0]);
    FilterSpec second = bandSignalSpec(params, channels[1], rate, integrationSteps[1]);
    // Both signals are requested together so that they share one binding and thus one cursor.
    // gatherProbeIntervals relies on this when it reads both outputs at the same index.
    if (!filterBank->request(first, &second, binding_) || binding_->secondOutput == nullptr) {
        return false;
    }
    // The store must have its size before the converter is set up, because the converter is given
    // the channel pointers.
    block_.init(capacity, 0);
    const k6200::SensorAC* a = buffer->getSensorAC(0);
    const k6200::SensorAC* b = buffer->getSensorAC(1);
    // The null checks come first in the chain, so the angles are read only when both sensors
    // exist.
    return a != nullptr && b != nullptr
        && converter_.setup(block_.channel(0), block_.channel(1), static_cast<int32_t>(capacity), a->angle, b->angle);
}

DataProcessor::Intervals ProbePairProcessor::gatherProbeIntervals()
{
    // One index serves both probes and both kinds of marks, which keeps them aligned sample by
    // sample. The caller must have checked that the cursor has a sample.
    const uint32_t i = binding_->cursor->outputIndex();
    return gatherIntervals(block_, binding_->triggerMarks[i], binding_->firstOutput[i], binding_->secondOutput[i],
        binding_->tachoMarks[i]);
}

// The factors are applied in place, so this may run only once per gathered block; a second call
// would multiply the samples by the factors again.
void ProbePairProcessor::scaleProbes(uint32_t n)
{
    VectorKernels::scale(block_.channel(0), static_cast<int>(n), factor[0]);
    VectorKernels::scale(block_.channel(1), static_cast<int>(n), factor[1]);
}

// ---- DataProcessorOrbit

bool DataProcessorOrbit::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    // A target of another buffer type gives null here, and the false return refuses it.
    orbit_ = dynamic_cast<k6200::DataBufferOrbit*>(target);
    return orbit_ != nullptr;
}

bool DataProcessorOrbit::setup(int)
{
    releaseBuffers();
    if (!setupProbes(dataLength)) {
        return false;
    }
    const int32_t averages = averageCountOf(definition());
    // Each probe has its own averager, but both get the same length and number of averages, so
    // they finish together.
    for (SpectrumAverager& averager : averagers_) {
        averager.init(static_cast<int>(dataLength), averages, SpectrumAverager::Linear, false);
    }
    header.triggerPosition = pretriggerOffset(filterBank->pretrigger(), dataLength);
    setupGate(dataLength);
    return true;
}

void DataProcessorOrbit::computeResult()
{
    applyChannelFlags();
    scaleProbes(dataLength);
    // Averaging comes before the transform, so X and Y are computed from the averaged probe
    // signals and not averaged themselves.
    averagers_[0].averageLinear(block_.channel(0));
    averagers_[1].averageLinear(block_.channel(1));
    header.averages = static_cast<uint8_t>(averagers_[1].count());
    // Both averagers take one block per result, so the second one's count holds for the pair. With
    // 4 averages the fourth block sets done, and only then are the online values written.
    done = averagers_[1].count() >= averagers_[1].averages();
    {
        std::lock_guard lock(*orbit_);
        storeOrbit(*orbit_, converter_, block_.channel(0), block_.channel(1), block_.marks(), header.dataLength,
            done && onlineCell != nullptr);
        orbit_->storeResult(header, done);
    }
    if (done && onlineCell != nullptr) {
        onlineCell->save();
    }
    afterResult(block_, false);
}

// ---- DataProcessorOrbitSpeedControled

bool DataProcessorOrbitSpeedControled::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    orbit_ = dynamic_cast<k6200::DataBufferOrbit*>(target);
    return orbit_ != nullptr;
}

bool DataProcessorOrbitSpeedControled::setup(int)
{
    releaseBuffers();
    if (!setupProbes(dataLength)) {
        return false;
    }
    setupTriggerIntervals();
    // processBlock returns at once while done is set, so nothing is gathered after setup until
    // done is cleared.
    done = true;
    return true;
}

void DataProcessorOrbitSpeedControled::processBlock()
{
    if (setupFailed() || newResult || done || !binding_->cursor->hasSample()) {
        return;
    }
    const Intervals state = gatherProbeIntervals();
    if (state == Intervals::Complete) {
        computeResult();
    } else if (state == Intervals::Overflow) {
        // The marks did not come within the store: the speed is too low for it.
        block_.restart();
        // No complete set of intervals exists, so the header reports a length of 0 along with the
        // low speed status.
        header.dataLength = 0;
        publishResult(orbit_, ResultStatus::LowSpeed);
    }
}

void DataProcessorOrbitSpeedControled::computeResult()
{
    applyChannelFlags();
    // The length is the number of samples gathered between the marks, so it changes with the
    // speed. It must be read before the store is restarted below.
    const uint32_t n = block_.position();
    header.dataLength = n;
    scaleProbes(n);
    header.averages = 1;
    // One block is the whole measurement, so done is set without a count, and the online values
    // below depend only on whether there is a cell.
    done = true;
    newResult = true;
    {
        std::lock_guard lock(*orbit_);
        storeOrbit(*orbit_, converter_, block_.channel(0), block_.channel(1), block_.marks(), n, onlineCell != nullptr);
        orbit_->storeResult(header, done);
    }
    if (onlineCell != nullptr) {
        onlineCell->save();
    }
    // The trigger and the store are reset together so that the next measurement begins with a new
    // trigger and an empty store.
    trigger.reset();
    block_.restart();
}

// ---- DataProcessorSmax

DataProcessorSmax::DataProcessorSmax() = default;

DataProcessorSmax::~DataProcessorSmax() = default;

void DataProcessorSmax::releaseBuffers()
{
    ProbePairProcessor::releaseBuffers();
    x_ = {};
    y_ = {};
}

bool DataProcessorSmax::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    static_ = dynamic_cast<k6200::DataBufferStatic*>(target);
    return static_ != nullptr;
}

bool DataProcessorSmax::setupValue(uint32_t capacity)
{
    if (!setupProbes(capacity)) {
        return false;
    }
    x_.assign(capacity, 0.0);
    y_.assign(capacity, 0.0);
    // storeValue dereferences this averager without a check, so it may run only after this
    // function has succeeded.
    averager_ = valueAveragerOf(definition(), runInputs.settings.floatingAvg);
    return true;
}

bool DataProcessorSmax::setup(int)
{
    releaseBuffers();
    const uint32_t* samples = definition().getSampleCount();
    // A missing sample count becomes 0, which setupProbes refuses, so setup fails instead of
    // working on an empty store.
    const uint32_t length = samples != nullptr ? *samples : 0;
    if (!setupValue(length)) {
        return false;
    }
    setupGate(length);
    return true;
}

void DataProcessorSmax::computeResult()
{
    // The gate delivers a full block, so the whole capacity is evaluated, unlike the
    // speed-controlled kind, which passes the gathered length.
    storeValue(block_.capacity(), false);
}

void DataProcessorSmax::storeValue(uint32_t n, bool speedControlled)
{
    applyChannelFlags();
    scaleProbes(n);
    converter_.transform(x_.data(), y_.data(), static_cast<int32_t>(n));
    double largest = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        // Squared distances are compared, which finds the same maximum without a root per sample.
        // X of 3 and Y of 4 give 25, for a distance of 5.
        largest = std::max(largest, x_[i] * x_[i] + y_[i] * y_[i]);
    }
    SignalAnalysis::AvgStat& averager = *averager_;
    {
        std::lock_guard lock(*static_);
        // Averaging the squares and taking the root gives the quadratic mean of Smax.
        addCyclic(averager, largest);
        // The variable now holds the averaged square. A linear average of 25 and 49 is 37, so the
        // value is about 6.08, where averaging the distances 5 and 7 would give 6.
        static_->value = std::sqrt(largest);
        // The header keeps the count in one byte, so it is capped at 255. The comparison for done
        // uses the uncapped index, so 300 averages still need 300 results.
        header.averages = static_cast<uint8_t>(std::min<uint32_t>(averager.index, 255));
        done = averager.index >= averager.count;
        static_->storeResult(header, done);
        if (done && onlineCell != nullptr && !static_->processorData.empty()) {
            static_->processorData[0] = static_->value;
        }
    }
    if (done && onlineCell != nullptr) {
        onlineCell->save();
    }
    if (done) {
        trigger.reset();
        newResult = speedControlled || newResult;
    } else if (rearmsTrigger()) {
        // Between the results of an average, only the re-arming mode waits for a new trigger;
        // otherwise the trigger is left as it is.
        trigger.reset();
    }
    block_.restart();
}

// ---- DataProcessorSmaxSpeedControled

bool DataProcessorSmaxSpeedControled::setup(int)
{
    releaseBuffers();
    const k6200::MeasParams& params = definition();
    const uint32_t* count = params.getSampleCount();
    // The budget follows the unclamped trigger count.
    const int32_t length = k6200::speedControlledSampleCount(count != nullptr ? *count : 1, 2 * params.getSamplingRate());
    // The sign is tested before the cast, since a negative length would turn into a huge unsigned
    // capacity.
    if (length <= 0 || !setupValue(static_cast<uint32_t>(length))) {
        return false;
    }
    setupTriggerIntervals();
    done = true;
    return true;
}

void DataProcessorSmaxSpeedControled::processBlock()
{
    if (setupFailed() || newResult || done || !binding_->cursor->hasSample()) {
        return;
    }
    const Intervals state = gatherProbeIntervals();
    if (state == Intervals::Complete) {
        // Only the samples up to the last mark are valid, so the gathered length is passed and not
        // the capacity.
        storeValue(block_.position(), true);
    } else if (state == Intervals::Overflow) {
        block_.restart();
        // An average of several results starts over after an overflow, so it does not mix results
        // from before and after the gap.
        if (averager_->count > 1) {
            restartAverage(*averager_);
        }
        publishResult(static_, ResultStatus::LowSpeed);
    }
}
