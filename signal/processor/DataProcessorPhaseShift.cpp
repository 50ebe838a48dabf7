/*
 * Builds two composite results, each from a pair of inner processors that run on the composite
 * buffer's own sub-buffers. One compares amplitude and phase of two channels at a frequency, the
 * other combines a level and a crest value. Each initKind creates and initialises the inner pair,
 * and computeResult reads their buffers, merges their headers, stores the combined result and
 * re-arms the pair for the next one. Inner buffers and the composite buffer are locked one after
 * the other, never together.
 */
#include "signal/processor/DataProcessorPhaseShift.h"

#include "core/buffer/DataBufferAps.h"
#include "core/buffer/DataBufferPhaseShift.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/buffer/DataBufferUltrasound.h"
#include "core/util/NoValue.h"
#include "core/util/NoValueMath.h"
#include "core/util/Polar.h"
#include "signal/processor/DataProcessorAps.h"
#include "signal/processor/DataProcessorWideband.h"
#include "signal/processor/DefinitionValues.h"
#include "signal/processor/OnlineCellProvider.h"

#include <cmath>
#include <mutex>

namespace {

// Merges an inner result's header into the composite's: its status bits, and the speed of the
// first inner result.
void takeInnerHeader(ResultHeader& own, const ResultHeader& inner, bool speedToo)
{
    if (speedToo) {
        own.speed = inner.speed;
    }
    // The bits are combined with OR, so a status reported by either inner result stays in the
    // composite's header.
    own.status |= inner.status;
}

} // namespace

// ---- DataProcessorPhaseShift

bool DataProcessorPhaseShift::initKind(
    k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors, std::vector<std::wstring>& warnings)
{
    inners_.clear();
    shift_ = dynamic_cast<k6200::DataBufferPhaseShift*>(target);
    if (shift_ == nullptr) {
        return false;
    }
    // The channel buffers must be prepared before the loop hands them to the inner processors.
    shift_->prepareChannels();
    const double* frequency = shift_->nodeParams().getPhaseShiftFrequency();
    for (uint32_t c = 0; c < 2; ++c) {
        auto inner = std::make_unique<DataProcessorAps>();
        inner->setFrequency(frequency != nullptr ? *frequency : 0.0);
        if (!inner->Init(&shift_->channels.buffer(c), runInputs, status, errors, warnings)) {
            // A failure on the second channel also drops the first, so a half-built pair never
            // remains.
            inners_.clear();
            return false;
        }
        inners_.push_back(std::move(inner));
    }
    return true;
}

bool DataProcessorPhaseShift::setup(int argument)
{
    if (!InnerPairProcessor::setup(argument)) {
        return false;
    }
    averager_.init(averageCountOf(definition()));
    return true;
}

void DataProcessorPhaseShift::computeResult()
{
    applyChannelFlags();
    double amplitude[2] = {};
    double phase[2] = {};
    for (uint32_t c = 0; c < 2; ++c) {
        auto& inner = static_cast<k6200::DataBufferAps&>(shift_->channels.buffer(c));
        // The lock ends with each pass of the loop, so no inner buffer is still locked when the
        // composite buffer is locked below.
        std::lock_guard lock(inner);
        takeInnerHeader(header, inner.header, c == 0);
        amplitude[c] = inner.amplitude;
        phase[c] = inner.phase;
    }
    double ratio = kNoValue;
    double difference = kNoValue;
    double coherence = kNoValue;
    // A phase above 360 marks a missing value, and one channel without a phase makes the pair
    // invalid. A NaN fails the comparison too.
    const bool valid = phase[0] <= 360.0 && phase[1] <= 360.0;
    if (valid) {
        averager_.add(amplitude[0], phase[0], amplitude[1], phase[1], ratio, difference, coherence);
        // The difference of two phases can lie outside half a turn; 340 degrees, for example,
        // becomes -20.
        difference = normalizeAngle180(difference);
        header.averages = static_cast<uint8_t>(averager_.count());
        done = averager_.count() >= averager_.averages();
    } else {
        // Without a valid phase the measurement ends with an empty result.
        header.averages = 1;
        done = true;
        // The partial average is dropped so that its values do not enter the next measurement.
        averager_.reset();
    }
    // While the average is incomplete, newResult stays false, but the intermediate ratio, phase
    // and coherence are still stored below.
    newResult = done;
    double real = kNoValue;
    double imaginary = kNoValue;
    {
        std::lock_guard lock(*shift_);
        if (valid) {
            shift_->ratio = ratio;
            shift_->phase = difference;
            shift_->coherence = coherence;
        } else {
            shift_->reset();
        }
        shift_->storeResult(header, done);
        polarToRect(ratio, difference, real, imaginary);
        if (done && onlineCell != nullptr && shift_->processorData.size() >= 2) {
            shift_->processorData[0] = real;
            shift_->processorData[1] = imaginary;
        }
    }
    if (done && onlineCell != nullptr) {
        onlineCell->save();
    }
    // The inner pair is re-armed after unfinished results as well, since each further average
    // needs a new result from both.
    rearmInners();
}

// ---- DataProcessorUltrasound

bool DataProcessorUltrasound::initKind(
    k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors, std::vector<std::wstring>& warnings)
{
    inners_.clear();
    ultrasound_ = dynamic_cast<k6200::DataBufferUltrasound*>(target);
    if (ultrasound_ == nullptr) {
        return false;
    }
    // The limits are copied so that the change below affects only the two inner processors. They
    // are given a pointer to this copy, so it must stay alive as long as they do.
    innerLimits_ = std::make_unique<k6200::MeasLimits>(*limits);
    const float* lowEdge = ultrasound_->detectors.buffer(0).nodeParams().getBandFmin();
    if (lowEdge != nullptr) {
        // The limit follows the low band edge of the first detector buffer; without such an edge
        // the copied value stays.
        innerLimits_->bandFminMax = *lowEdge;
    }
    for (uint32_t i = 0; i < 2; ++i) {
        auto inner = std::make_unique<DataProcessorWideband>();
        // The limits have to be set before Init, which is where the inner processor is set up with
        // its target.
        inner->setLimits(innerLimits_.get());
        if (!inner->Init(&ultrasound_->detectors.buffer(i), runInputs, status, errors, warnings)) {
            inners_.clear();
            return false;
        }
        inners_.push_back(std::move(inner));
    }
    return true;
}

void DataProcessorUltrasound::computeResult()
{
    applyChannelFlags();
    double level = kNoValue;
    double second = kNoValue;
    for (uint32_t i = 0; i < 2; ++i) {
        auto& inner = static_cast<k6200::DataBufferStatic&>(ultrasound_->detectors.buffer(i));
        std::lock_guard lock(inner);
        // The inner overall values are begun by this processor, not by a block status, so they
        // carry no speed: the result keeps the speed its own beginning took.
        takeInnerHeader(header, inner.header, false);
        (i == 0 ? level : second) = inner.value;
    }
    // A level of 0 or below has no decibel value.
    if (!isNoValue(level)) {
        // The level is in decibels relative to 0.001, so a value of 0.001 gives 0 and a value of 1
        // gives 60. A missing value skips this step and stays missing.
        level = level > 0.0 ? 20.0 * std::log10(level / 0.001) : kNoValue;
    }
    newResult = true;
    // There is no averaging at this stage: one result from each inner processor completes the
    // measurement, so the online values need no test of done.
    done = true;
    header.averages = 1;
    {
        std::lock_guard lock(*ultrasound_);
        ultrasound_->level = level;
        ultrasound_->crest = second;
        ultrasound_->storeResult(header, done);
        if (onlineCell != nullptr && ultrasound_->processorData.size() >= 2) {
            ultrasound_->processorData[0] = level;
            ultrasound_->processorData[1] = second;
        }
    }
    if (onlineCell != nullptr) {
        onlineCell->save();
    }
    rearmInners();
}
