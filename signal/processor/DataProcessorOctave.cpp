/*
 * Produces band levels and overall levels from an octave filter bank. The shared base asks the
 * derived class for a layout, requests the bank, waits for the trigger and averages several
 * readouts of the bank's bands. When enough readouts are in, the derived computeResult scales
 * them, forms the overall levels, feeds a second averager that counts the user's averages, and
 * stores the outcome. The level variants keep a single value and differ in their layout, mainly in
 * how long they read out.
 */
#include "signal/processor/DataProcessorOctave.h"

#include "core/buffer/DataBufferOctave.h"
#include "core/buffer/DataBufferStatic.h"
#include "signal/detect/VectorStatistics.h"
#include "signal/fft/VectorKernels.h"
#include "signal/filter/FilterBank.h"
#include "signal/octave/OctaveBands.h"
#include "signal/octave/OctaveBank.h"
#include "signal/processor/DefinitionValues.h"
#include "signal/processor/OnlineCellProvider.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// Both constants are lengths in samples of the lowest octave; setup divides them by that octave's
// block length to get the number of readouts per result.
constexpr uint32_t spectrumReadoutSamples = 8;
constexpr uint32_t levelReadoutSamples = 64;

// The weighting curve the definition asks for; a frequency range other than the full one has none.
uint32_t weightingOf(const k6200::MeasParams& params, bool rangeDecides)
{
    const uint32_t* weighting = params.getFrequencyWeighting();
    const k6200::OctaveParams* octave = params.params<k6200::OctaveParams>();
    // Zero stands for no weighting, and numbers outside 1 to 4 count as none.
    if (weighting == nullptr || *weighting < 1 || *weighting > 4) {
        return 0;
    }
    // With weighting 2 and a non-zero frequencyRange the answer is 0 if rangeDecides is set and 2
    // if it is not.
    if (rangeDecides && octave != nullptr && octave->frequencyRange != 0) {
        return 0;
    }
    return *weighting;
}

} // namespace

// ---- DataProcessorOctaveBands

void DataProcessorOctaveBands::releaseBuffers()
{
    readouts_.init(0, 1, SpectrumAverager::Linear, false);
    averager_.init(0, 1, SpectrumAverager::Linear, false);
    bands_ = {};
    weights_ = {};
}

bool DataProcessorOctaveBands::setup(int)
{
    releaseBuffers();
    const k6200::MeasParams& params = definition();
    const Layout shape = layout();
    FilterSpec request;
    request.channel = channels[0];
    request.rate = params.getSamplingRate();
    request.highPass = static_cast<float>(params.getFmin());
    request.lowPass = static_cast<float>(request.rate);
    request.integration = integrationSteps[0];
    // 11 octaves: the top one and 10 halvings below it.
    const OctaveBankParams octaves { k6200::OctaveParams::getOctaveCount() - 1, shape.bandsPerOctave, shape.inputRate };
    if (!filterBank->requestOctaves(request, octaves, binding_, bank_)) {
        return false;
    }
    bandCount_ = static_cast<uint32_t>(bank_->bandCount());
    // A spectrum copies as many bands as its result holds, and the check below demands that this
    // equals the bank's count. A level always copies the whole bank.
    copyCount_ = shape.perBand ? dataLength : bandCount_;
    if (bandCount_ == 0 || (shape.perBand && dataLength != bandCount_)) {
        return false;
    }
    bands_.assign(bandCount_, 0.0);
    // At least one, because it is the divisor in the next line.
    const uint32_t lowest = std::max<uint32_t>(bank_->lowestOctaveLength(), 1);
    // With a lowest block of 2 samples a spectrum takes 8 / 2 = 4 readouts and a level 64 / 2 =
    // 32. The lower bound keeps one readout when the block is longer than the request, and the
    // upper bound keeps the cast to int in range.
    const uint64_t readouts = std::clamp<uint64_t>(shape.readoutSamples / lowest, 1, 1u << 24);
    readouts_.init(static_cast<int>(bandCount_), static_cast<int>(readouts), SpectrumAverager::Linear, false);
    const uint8_t* count = params.getAverageCount();
    // A spectrum averages each band, whereas a level averages only its one overall value.
    averager_.init(shape.perBand ? static_cast<int>(bandCount_) : 1, count != nullptr ? *count : 1, spectrumAveragingOf(params), true);
    // An empty weights_ means unweighted, and both computeResult methods test for exactly that.
    if (shape.weighting != 0) {
        weights_.assign(bandCount_, 0.0);
        bandWeights(static_cast<int32_t>(shape.weighting), shape.inputRate, shape.bandsPerOctave, weights_.data(),
            static_cast<int32_t>(bandCount_));
    }
    trigger.setup(firedAtStart(), 0, 0);
    done = true;
    return true;
}

uint32_t DataProcessorOctaveBands::sampleCount() const
{
    // Only the readouts of the running result count: with blocks of 512 samples and 3 readouts
    // this gives 1536.
    return bank_ != nullptr ? bank_->blockLength() * static_cast<uint32_t>(readouts_.count()) : 0;
}

void DataProcessorOctaveBands::processBlock()
{
    if (setupFailed() || done || newResult) {
        return;
    }
    if (!trigger.fired()) {
        const SampleCursor& cursor = *binding_->cursor;
        if (cursor.hasSample() && trigger.update(binding_->triggerMarks[cursor.outputIndex()])) {
            // The readouts start with the next block.
            newResult = true;
        }
        return;
    }
    readout();
}

void DataProcessorOctaveBands::processRun(uint32_t begin, uint32_t end)
{
    if (setupFailed() || done || newResult || begin >= end) {
        return;
    }
    // An open gate needs one readout for the whole run, so the sample range matters only while
    // waiting for the trigger.
    if (trigger.fired()) {
        readout();
        return;
    }
    // A closed gate looks only at the trigger marks of the bank's input samples.
    const SampleCursor& cursor = *binding_->cursor;
    const uint32_t last = cursor.outputsBefore(end);
    // The range is half open: if outputsBefore gives 2 and 5, marks 2, 3 and 4 are tested, and a
    // run that starts at end continues with mark 5.
    for (uint32_t i = cursor.outputsBefore(begin); i < last; ++i) {
        if (trigger.update(binding_->triggerMarks[i])) {
            newResult = true;
            return;
        }
    }
}

void DataProcessorOctaveBands::readout()
{
    // At most one readout per block, and only from a freshly computed bank block.
    newResult = true;
    if (bank_->fillLevel() != 0) {
        return;
    }
    bank_->copyResults(bands_.data(), static_cast<int32_t>(copyCount_));
    readouts_.averageMagnitude(bands_.data());
    // The readouts are averaged linearly, so this is a plain count. The restart after
    // computeResult begins the next set from zero, while averager_ keeps its own count.
    if (readouts_.mode() != SpectrumAverager::Exponential && readouts_.count() >= readouts_.averages()) {
        computeResult();
        readouts_.restart();
    }
}

void DataProcessorOctaveBands::afterLevels()
{
    if (done || rearmsTrigger()) {
        trigger.reset();
    }
}

// ---- DataProcessorOctave

bool DataProcessorOctave::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    octave_ = dynamic_cast<k6200::DataBufferOctave*>(target);
    // layout dereferences the octave parameters without a check, so a target that lacks them is
    // refused here.
    return octave_ != nullptr && target->nodeParams().params<k6200::OctaveParams>() != nullptr;
}

DataProcessorOctaveBands::Layout DataProcessorOctave::layout() const
{
    const k6200::MeasParams& params = definition();
    const k6200::OctaveParams& octave = *params.params<k6200::OctaveParams>();
    return { octave.getSamplingRate(), octave.getBandsPerOctave(), spectrumReadoutSamples, true,
        weightingOf(params, true) };
}

void DataProcessorOctave::computeResult()
{
    applyChannelFlags();
    const int n = static_cast<int>(dataLength);
    averager_.averageMagnitude(bands_.data());
    // Levels have no sign, so only the size of the factor is used: with -2 a band of 3 becomes 6.
    // bands_ can be changed in place because the next readout overwrites it.
    VectorKernels::scale(bands_.data(), n, std::abs(factor[0]));
    overallLevels(bands_.data(), weights_.empty() ? nullptr : weights_.data(), static_cast<int32_t>(bandCount_),
        plainLevel_, weightedLevel_);
    largerLevel_ = std::max(plainLevel_, weightedLevel_);
    header.averages = static_cast<uint8_t>(averager_.count());
    done = averager_.mode() != SpectrumAverager::Exponential && averager_.count() >= averager_.averages();
    {
        std::lock_guard lock(*octave_);
        std::copy_n(bands_.begin(), n, octave_->bands);
        octave_->overall[0] = plainLevel_;
        octave_->overall[1] = weightedLevel_;
        octave_->overall[2] = largerLevel_;
        octave_->storeResult(header, done);
        if (done && onlineCell != nullptr && !octave_->processorData.empty()) {
            // The exported value combines the stored bands into one number: bands of 3 and 4 give
            // 5.
            octave_->processorData[0] = rootSumSquares(octave_->bands, n);
        }
    }
    if (done && onlineCell != nullptr) {
        onlineCell->save();
    }
    afterLevels();
}

// ---- DataProcessorLevel

bool DataProcessorLevel::initKind(
    k6200::DataBuffer* target, int32_t&, std::vector<std::wstring>&, std::vector<std::wstring>&)
{
    static_ = dynamic_cast<k6200::DataBufferStatic*>(target);
    return static_ != nullptr;
}

DataProcessorOctaveBands::Layout DataProcessorLevel::layout() const
{
    const k6200::MeasParams& params = definition();
    const k6200::OctaveParams* octave = params.params<k6200::OctaveParams>();
    // Without octave parameters one band per octave is enough, since the bands only serve to form
    // the overall level.
    const int32_t bands = octave != nullptr ? octave->getBandsPerOctave() : 1;
    return { k6200::OctaveParams::getLevelSamplingRate(), bands, levelReadoutSamples, false, weightingOf(params, true) };
}

void DataProcessorLevel::computeResult()
{
    applyChannelFlags();
    overallLevels(bands_.data(), weights_.empty() ? nullptr : weights_.data(), static_cast<int32_t>(bandCount_),
        plainLevel_, weightedLevel_);
    // The weighted level is used only if weights exist. Unlike the spectrum, the value is scaled
    // before it is averaged, so the averager holds finished values.
    double value = (weights_.empty() ? plainLevel_ : weightedLevel_) * std::abs(factor[0]);
    averager_.averageMagnitude(&value);
    header.averages = static_cast<uint8_t>(averager_.count());
    done = averager_.mode() != SpectrumAverager::Exponential && averager_.count() >= averager_.averages();
    {
        std::lock_guard lock(*static_);
        static_->value = value;
        static_->storeResult(header, done);
        if (done && onlineCell != nullptr && !static_->processorData.empty()) {
            static_->processorData[0] = value;
        }
    }
    if (done && onlineCell != nullptr) {
        onlineCell->save();
    }
    afterLevels();
}

// ---- DataProcessorEqLevel

DataProcessorOctaveBands::Layout DataProcessorEqLevel::layout() const
{
    const k6200::MeasParams& params = definition();
    // A temporary parameter set translates the level's resolution into bands per octave; its
    // default applies when there are no level parameters.
    k6200::OctaveParams resolution;
    const k6200::EqLevelParams* level = params.params<k6200::EqLevelParams>();
    uint32_t seconds = 1;
    if (level != nullptr) {
        resolution.resolution = level->resolution;
        seconds = level->eqTime;
    }
    return { k6200::OctaveParams::getLevelSamplingRate(), resolution.getBandsPerOctave(),
        levelReadoutSamples * std::max<uint64_t>(seconds, 1), false, weightingOf(params, false) };
}
