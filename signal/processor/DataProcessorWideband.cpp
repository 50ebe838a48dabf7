/*
 * Reduces a filtered channel to one detector value per result. setup picks the signal, and prepare
 * binds it, sizes the running statistics and readies averaging and grading. Samples then pass
 * through acquire into the statistics, and at the target count computeResult reads the detector,
 * averages, grades and stores the value and empties the statistics for the next result. The
 * trigger-controlled class shares prepare and computeResult but fills the statistics by trigger
 * intervals.
 */
#include "signal/processor/DataProcessorWideband.h"

#include "core/buffer/DataBufferStatic.h"
#include "core/instrument/MeasuringUnit.h"
#include "core/measure/MeasLimits.h"
#include "core/result/ResultStatus.h"
#include "core/units/UnitConversion.h"
#include "core/util/NoValue.h"
#include "signal/filter/FilterBank.h"
#include "signal/processor/DefinitionValues.h"
#include "signal/processor/OnlineCellProvider.h"
#include "signal/processor/SignalRequests.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double root2 = 1.4142135623730951;

// The detector's value of the statistics; the ratios of a silent signal are absent.
double detectorValue(const WaveformStatistics& statistics, uint32_t detector, double factor)
{
    // Crest factor and kurtosis are pure ratios, so the factor stays out of them. The scaled
    // detectors derive from the RMS as for a sine: an RMS of 1 with factor 1 gives 1.414 as scaled
    // peak and 2.828 as scaled peak-to-peak.
    switch (detector) {
    case k6200::DetectorRms:
        return statistics.rms() * factor;
    case k6200::DetectorPeak:
        return statistics.peak() * factor;
    case k6200::DetectorPeakPeak:
        return statistics.peakToPeak() * factor;
    case k6200::DetectorCrest:
        return statistics.rms() > 0.0 ? statistics.crestFactor() : kNoValue;
    case k6200::DetectorKurtosis:
        return statistics.rms() > 0.0 ? statistics.kurtosis() : kNoValue;
    case k6200::DetectorAverage:
        return statistics.meanAbsolute() * factor;
    case k6200::DetectorScaledPeak:
        return statistics.rms() * factor * root2;
    case k6200::DetectorScaledPeakPeak:
        return statistics.rms() * factor * 2.0 * root2;
    default:
        return 0.0;
    }
}

} // namespace

DataProcessorWideband::DataProcessorWideband() = default;

DataProcessorWideband::~DataProcessorWideband() = default;

void DataProcessorWideband::releaseBuffers()
{
    ring_.release();
}

bool DataProcessorWideband::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    static_ = dynamic_cast<k6200::DataBufferStatic*>(target);
    return static_ != nullptr;
}

uint32_t DataProcessorWideband::valueCount() const
{
    // detector_ is set in prepare, so the answer holds only after set-up.
    return detector_ == k6200::DetectorCrest || detector_ == k6200::DetectorKurtosis ? 0 : 1;
}

bool DataProcessorWideband::prepare(const FilterSpec& request, int64_t samples)
{
    const k6200::MeasParams& params = definition();
    FilterSpec spec = request;
    if (!filterBank->request(spec, nullptr, binding_)) {
        return false;
    }
    uint32_t detector = 0;
    detector_ = params.tryGetDetectType(detector) ? detector : 0;
    const int32_t samplingRate = params.getSamplingRate();
    // A measurement sampled faster than its signal has no whole ratio: nothing could be counted.
    ratio_ = samplingRate > 0 ? spec.rate / samplingRate : 0;
    // sampleCount divides by the ratio, so set-up succeeds only with 1 or more.
    if (ratio_ < 1) {
        return false;
    }
    // The count is capped at 16777216 before it is narrowed to int; zero or less goes in as no
    // count at all.
    statistics_.init(spec.rate, samplingRate,
        samples > 0 ? std::optional<int>(static_cast<int>(std::min<int64_t>(samples, 1 << 24))) : std::nullopt);
    if (statistics_.targetCount() < 1) {
        return false;
    }
    averager_ = valueAveragerOf(params, runInputs.settings.floatingAvg, params.getDetectType());
    const uint32_t input = channels[0] < 4 ? channels[0] : 0;
    const k6200::IsoMachineClass& machineClass = unit->setup.isoClasses[input];
    header.isoMachineClass = machineClass.pack();
    iso_.setup(&params, &machineClass);
    return true;
}

bool DataProcessorWideband::setup(int)
{
    releaseBuffers();
    const k6200::MeasParams& params = definition();
    const FilterSpec request = params.dataType() == k6200::DataTypeDemodWideband
        ? envelopeSignalSpec(params, channels[0], integrationSteps[0])
        : bandSignalSpec(params, channels[0], filterBank->sourceRate(), integrationSteps[0]);
    const uint32_t* samples = params.getSampleCount();
    if (!prepare(request, samples != nullptr ? *samples : 0)) {
        return false;
    }
    // The gate is sized from the target count that prepare has just worked out, so this must
    // follow it.
    ring_.init(setupPretriggerGate(static_cast<uint32_t>(statistics_.targetCount())), 0);
    done = true;
    return true;
}

bool DataProcessorWideband::isDone() const
{
    return done && ring_.full();
}

uint32_t DataProcessorWideband::sampleCount() const
{
    // The statistics count input samples: 8192 of them at a ratio of 4 are 2048 measurement
    // samples.
    return statistics_.count() / static_cast<uint32_t>(ratio_);
}

bool DataProcessorWideband::currentSample(double& value, uint8_t& mark) const
{
    const SampleCursor& cursor = *binding_->cursor;
    if (!cursor.hasSample()) {
        return false;
    }
    const uint32_t i = cursor.outputIndex();
    value = binding_->firstOutput[i];
    mark = binding_->triggerMarks[i];
    return true;
}

void DataProcessorWideband::processBlock()
{
    if (setupFailed()) {
        return;
    }
    double x = 0.0;
    uint8_t mark = 0;
    if (!currentSample(x, mark)) {
        return;
    }
    StatisticsStore store = statisticsStore();
    if (acquire(ring_, store, mark, x)) {
        computeResult();
    }
}

void DataProcessorWideband::processRun(uint32_t begin, uint32_t end)
{
    if (setupFailed()) {
        return;
    }
    const SampleCursor& cursor = *binding_->cursor;
    // Raw positions become output indices by the same rule at both ends, so adjoining runs neither
    // skip nor repeat a sample.
    const uint32_t last = cursor.outputsBefore(end);
    for (uint32_t i = cursor.outputsBefore(begin); i < last;) {
        StatisticsStore store = statisticsStore();
        // With the gate open and a result under way, nothing but the store's filling changes
        // until it is full: the samples up to there go in at once.
        if (!done && trigger.fired() && !store.full()) {
            // Takes no more than the result still lacks: with 100 samples left in the run and 30
            // missing, 30 go in, the result is computed and later passes handle the other 70. Both
            // terms are at least 1 here, so the loop always advances.
            const uint32_t count = std::min(last - i, store.target - statistics_.count());
            statistics_.addRun(binding_->firstOutput + i, count);
            i += count;
            if (store.full()) {
                computeResult();
            }
            continue;
        }
        if (acquire(ring_, store, binding_->triggerMarks[i], binding_->firstOutput[i])) {
            computeResult();
        }
        ++i;
    }
}

void DataProcessorWideband::computeResult()
{
    applyChannelFlags();
    // Only the factor's magnitude counts, so a negative one cannot turn an RMS negative.
    double value = detectorValue(statistics_, detector_, std::abs(factor[0]));
    // An absent value (a ratio of silence) neither enters nor advances the average.
    if (!isNoValue(value)) {
        addCyclic(*averager_, value);
    }
    // classify leaves the zone alone for a missing value, so it starts from the header's present
    // zone.
    int32_t zone = static_cast<int32_t>(header.isoZone);
    iso_.classify(value, zone, header.isoZoneLimit);
    header.isoZone = static_cast<uint32_t>(zone);
    storeAveragedValue(*static_, *averager_, value);
    // Must follow the detector reading above; without it the store would stay full and the next
    // result would still hold old samples.
    statistics_.reset();
}

// ---- DataProcessorWidebandSpeedControled

bool DataProcessorWidebandSpeedControled::setup(int)
{
    releaseBuffers();
    const k6200::MeasParams& params = definition();
    const uint32_t* count = params.getSampleCount();
    const int64_t wanted = count != nullptr ? *count : 0;
    // About two seconds of signal per trigger interval, reckoned before R is clamped.
    const int64_t budget = k6200::speedControlledSampleCount(
        static_cast<uint32_t>(wanted), static_cast<int32_t>(2.0 * params.getSamplingRate()));
    // The budget is the room for the statistics, not the length of the result: the trigger marks
    // end the result, and running out of room first means the speed is too low.
    if (!prepare(bandSignalSpec(params, channels[0], filterBank->sourceRate(), integrationSteps[0]), budget)) {
        return false;
    }
    setupTriggerIntervals();
    done = true;
    return true;
}

void DataProcessorWidebandSpeedControled::processBlock()
{
    if (setupFailed() || newResult || done) {
        return;
    }
    double x = 0.0;
    uint8_t mark = 0;
    if (!currentSample(x, mark)) {
        return;
    }
    StatisticsStore store = statisticsStore();
    const Intervals state = gatherIntervals(store, mark, x);
    if (state == Intervals::Complete) {
        computeResult();
        // done was false on entry, so a new result is announced only if this block ended the
        // measurement; a result that leaves done false lets gathering go on.
        newResult = done;
    } else if (state == Intervals::Overflow) {
        // The samples gathered so far do not span the wanted intervals, so they are dropped, an
        // empty result goes out and averaging starts anew.
        statistics_.reset();
        publishResult(static_, ResultStatus::LowSpeed);
        restartAverage(*averager_);
    }
}
