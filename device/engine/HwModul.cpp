/*
 * Runs the measurement of one unit: it collects the processors, derives sample rate and channels
 * from them and feeds them block by block. A run goes through attach(), addProcessor() for each
 * processor, prepare() and start(); the rate settles while processors are added, so prepare() must
 * come after them. In the loop, onSetup() readies the filter bank and the processors, and
 * onBlock() filters a block, lets CheckStop() decide whether new results begin with it, and then
 * feeds it. stopAndRelease(), detach() and the destructor stop the loop before they touch the
 * processors. Count-down, speed cells and pause gate come from the run's context.
 */
#include "device/engine/HwModul.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/measure/MeasParams.h"
#include "core/result/StoreTrigger.h"
#include "core/result/TrendClock.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/ModuleSettings.h"
#include "core/util/FrequencyRange.h"
#include "core/util/Printf.h"
#include "device/engine/CountDownTracker.h"
#include "device/engine/PauseGate.h"
#include "device/engine/RunIndicators.h"
#include "device/engine/SpeedCells.h"
#include "device/engine/StopRule.h"
#include "device/engine/UnitRunModes.h"
#include "platform/WideText.h"
#include "signal/detect/SpectralSpeedDetector.h"
#include "signal/filter/CoefficientFile.h"
#include "signal/processor/DataProcessor.h"
#include "text/format/ChannelText.h"
#include "text/sections/BufferErrorTexts.h"
#include "text/sections/MessagesTexts.h"

namespace {

constexpr int32_t fullRate = 65536;

// A unit that can run at 65536 samples per second does so for a measurement whose rate the filter
// bank reaches from there: the coefficient files are designed for that rate.
bool acceptsRate65536(int32_t need)
{
    return need > 0 && k6200::canDecimate(fullRate, need);
}

std::wstring channelText(const k6200::MeasParams& definition, uint32_t which)
{
    std::wstring text;
    writeChannelNumberText(text, definition.getChannel(static_cast<int>(which)), 1);
    return text;
}

} // namespace

HwModul::HwModul(const ModuleRunContext& context, FtdiDriver& driver, const UsbUnitTable& units)
    : OrvDevice(driver, units)
    , context_(context)
{
    setRunInputs(context.inputs);
}

HwModul::~HwModul()
{
    // The loop works on the processors, so it must have ended before they are deleted.
    StopMeasLoop();
    deleteProcessors();
}

// Without a unit this is 0, which is also the mode in which a run ends once its processors are
// complete.
int32_t HwModul::stopMode() const
{
    return unit() != nullptr ? unit()->triggerState : 0;
}

int32_t HwModul::triggerMode() const
{
    return unit() != nullptr ? static_cast<int32_t>(unit()->workingTrigger.triggerSource) : 0;
}

bool HwModul::attach(k6200::MeasuringUnit* unit, std::vector<std::wstring>& errors)
{
    // Clears what an earlier run left before another unit is taken. If attaching fails, the module
    // is left without processors.
    StopMeasLoop();
    deleteProcessors();
    storeTrigger().configure(false, 0, 0, false);
    manualSpeed_ = 0.0;
    icpCheck_ = context_.icpCheck;
    sensorSupplySwitch_ = context_.sensorSupplySwitch;
    if (!attachUnit(unit)) {
        errors.push_back(printfText(L"Modul Orv_%d not connected.", unit != nullptr ? unit->unitNumber : 0));
        return false;
    }
    supports65536_ = source()->supportsSampleRate(fullRate);
    // Only the starting value: addProcessor() raises it to what the processors need.
    sampleRate_ = source()->defaultSampleRate();
    storeCount_ = 0;
    return true;
}

bool HwModul::addProcessor(std::unique_ptr<DataProcessor> processor, int32_t& status, std::vector<std::wstring>& errors)
{
    status = ProcessorNotProcessed;
    if (processor == nullptr || processor->resultBuffer() == nullptr || source() == nullptr) {
        return false;
    }
    const k6200::MeasParams& definition = processor->resultBuffer()->nodeParams();
    int32_t need = definition.getAcquisitionRate();
    // Asks for 65536 in place of a lower need, but only while the rate is still below it. If the
    // rate is already there or higher, the processor's own need is checked against it.
    if (supports65536_ && need < fullRate && sampleRate_ < fullRate && acceptsRate65536(need)) {
        need = fullRate;
    }
    bool accepted = true;
    // The rate only goes up. A processor that needs more raises it, if the source can do so; one
    // that needs less must be reachable by decimation from the present rate.
    if (need > sampleRate_) {
        if (source()->supportsSampleRate(need)) {
            sampleRate_ = need;
        } else {
            accepted = false;
        }
    } else if (need > 0 && !k6200::canDecimate(sampleRate_, need)) {
        accepted = false;
    }
    if (!accepted) {
        errors.push_back(BufferErrorTexts.texts[ProcessorFrequencyRanges]);
        status = ProcessorFrequencyRanges;
        return false;
    }
    // Does not stop at the first missing channel, so the user gets a message for each of them.
    for (uint32_t i = 0; i < processor->inputCount(); ++i) {
        const int input = processor->input(i);
        if (definition.isVibrationType() && !source()->hasAcChannel(input)) {
            errors.push_back(
                printfText(std::wstring_view(MessagesTexts.RecordNotContainsAcChannel), channelText(definition, i)));
            accepted = false;
        } else if (definition.isDcType() && !source()->hasDcChannel(input)) {
            errors.push_back(
                printfText(std::wstring_view(MessagesTexts.RecordNotContainsDcChannel), channelText(definition, i)));
            accepted = false;
        }
    }
    if (!accepted) {
        status = ProcessorChannelSettings;
        return false;
    }
    status = ProcessorAccepted;
    // From here on the module owns the processor. One that was refused is destroyed with the
    // parameter, so a caller must not keep a pointer to it.
    processors_.push_back(std::move(processor));
    return true;
}

// At the ultrasonic rate, a processor with a high frequency range ties the unit to a single
// channel: that processor may use only one, a level trigger must watch the same one, and the other
// processors must fit it too. At other rates, or without such a processor, there is nothing to
// check.
bool HwModul::checkHighRate(std::vector<std::wstring>& errors)
{
    if (sampleRate_ != k6200::ultrasonicRate) {
        return true;
    }
    const auto high = std::find_if(processors_.begin(), processors_.end(),
        [](const auto& p) { return p->resultBuffer()->nodeParams().isHighFrequencyRange(); });
    if (high == processors_.end()) {
        return true;
    }
    std::vector<uint8_t> used;
    (*high)->resultBuffer()->nodeParams().getUsedChannels(used);
    if (used.empty()) {
        return true;
    }
    const int perUnit = std::max(1, context_.inputs.instrument->acChannelsPerUnit());
    const uint8_t channel = used.front();
    // The used channel counts across the units, the trigger's within one: with 4 channels per
    // unit, channel 6 is input 6 % 4 = 2, so the threshold channel must be 2.
    bool fits = used.size() == 1
        && (triggerMode() != runmode::triggerLevel || unit()->workingTrigger.thresholdChannel == channel % perUnit);
    for (const auto& processor : processors_) {
        fits = fits
            && processor->resultBuffer()->nodeParams().isHighRangeChannel(channel, settings_.fastMultipleChannels);
    }
    if (!fits) {
        Log::instance().print(0, L"%s: improper freq ranges", status()->name());
        errors.push_back(BufferErrorTexts.texts[ProcessorChannelsOrRanges]);
    }
    return fits;
}

bool HwModul::setupSpeedCheck(SignalSettings& settings, std::vector<std::wstring>& errors)
{
    // Dropped first, so a unit that doesn't carry the check ends up without a detector. Later code
    // takes a null pointer as "no speed check here".
    detector_.reset();
    const SpeedCheckSettings& check = context_.inputs.modules.speedCheck;
    const k6200::InstrumentState& instrument = *context_.inputs.instrument;
    const int perUnit = std::max(1, instrument.acChannelsPerUnit());
    // The channel counts across all units: with 4 per unit, channel 6 belongs to unit 6 / 4 = 1
    // and is its input 2. The other units return true and have nothing to do.
    if (!check.use || check.channel / perUnit != static_cast<int>(unit()->unitNumber)) {
        return true;
    }
    const int input = check.channel % perUnit;
    if (!source()->hasAcChannel(input)) {
        errors.push_back(L"Invalid speed check channel");
        return false;
    }
    // The input must deliver samples even when no processor uses it.
    settings.setAcChannel(input, true);
    detector_ = std::make_unique<SpectralSpeedDetector>(check, sampleRate_, input);
    // The length in seconds of the detector's window; onSetup() uses the settling time of the
    // cells so that the loop settles long enough for them.
    context_.speedCells->create(double(detector_->windowLength()) / sampleRate_);
    return true;
}

bool HwModul::prepare(OnlineCellProvider* onlineCells, std::vector<std::wstring>& errors)
{
    if (source() == nullptr) {
        return false;
    }
    const GlobalSettings& globals = context_.inputs.settings;
    // Must be set before checkHighRate(), which reads fastMultipleChannels from it. Only a
    // simulated source at play speed 1 is replayed in real time.
    settings_ = { source()->isSimulated() && globals.recPlaySpeed == 1, globals.turnOffCodecHipass,
        globals.fastMultipleChannels };

    SignalSettings settings = SignalSettings::from(k6200::RecordSettings::defaultRecord());
    settings.setSampleRate(sampleRate_);
    if (!checkHighRate(errors)) {
        return false;
    }
    settings.setCodecHighPassOff(settings_.codecHighPassOff);
    for (int c = 0; c < 4; ++c) {
        settings.setAcChannel(c, usesAcChannel(c));
        settings.setDcChannel(c, usesDcChannel(c));
    }
    const int32_t mode = triggerMode();
    // Starts from nothing, so no trigger of an earlier run stays on.
    triggerSettings_ = {};
    triggerSettings_.tachoBits = mode == runmode::triggerExternal;
    triggerSettings_.tachoPulses = mode == runmode::triggerTacho;
    triggerSettings_.clockTick = mode == runmode::triggerClock || mode == runmode::triggerClockSequential;
    if (mode == runmode::triggerLevel) {
        const uint8_t channel = unit()->workingTrigger.thresholdChannel;
        if (channel >= context_.inputs.instrument->acChannelsPerUnit() || !source()->hasAcChannel(channel)) {
            errors.push_back(MessagesTexts.InvalidThChannel);
            return false;
        }
        triggerSettings_.levelTrigger = true;
        triggerSettings_.levelChannel = channel;
        triggerSettings_.level = unit()->workingTrigger.thresholdLevel;
        // The trigger needs the samples of its channel even if no processor measures there.
        settings.setAcChannel(channel, true);
    }
    // The speed check may still switch a channel on in the settings, so it comes before they go to
    // the source. The files are checked only if it succeeds.
    if (!setupSpeedCheck(settings, errors) || !checkCoefficientFiles(errors)) {
        return false;
    }
    if (!source()->setSignalSettings(settings)) {
        errors.push_back(BufferErrorTexts.texts[ProcessorSignalSettings]);
        Log::instance().print(0, L"%s: improper signal settings", status()->name());
        return false;
    }
    signalSettings_ = settings;

    continuous_.clear();
    for (const auto& processor : processors_) {
        // Processors with a limit checker get their status with each block in onBlock(). They take
        // no part in the online cells or the count-down.
        if (processor->hasLimitChecker()) {
            continuous_.push_back(processor.get());
        } else {
            processor->registerOnline(onlineCells);
            context_.countDown->consider(processor.get(), context_.inputs.settings.minimalMeasCountDownGlobal);
        }
        processor->manualSpeed = manualSpeed_;
    }
    return true;
}

bool HwModul::checkCoefficientFiles(std::vector<std::wstring>& errors)
{
    std::vector<const char*> names;
    for (const auto& processor : processors_) {
        processor->nameCoefficientFiles(names);
    }
    // Compares the characters and not the pointers, as the same name may come from different
    // places. Sorting brings equal names together, so that unique() can drop them and each file is
    // checked once.
    const auto before = [](const char* a, const char* b) { return std::string_view(a) < std::string_view(b); };
    const auto same = [](const char* a, const char* b) { return std::string_view(a) == std::string_view(b); };
    std::sort(names.begin(), names.end(), before);
    names.erase(std::unique(names.begin(), names.end(), same), names.end());
    const FilterEnvironment& environment = context_.filterEnvironment;
    Log& log = environment.log != nullptr ? *environment.log : Log::instance();
    bool sound = true;
    for (const char* name : names) {
        const std::filesystem::path file = environment.coefficientFolder / name;
        if (CoefficientFile::isSound(file)) {
            continue;
        }
        // The log gets a line for each bad file, while the user's list gets only the first.
        log.print(0, L"coefficient file %s missing or damaged", platform::fromUtf8(file.string()));
        // One file named is enough: the remedy is the same for all.
        if (sound) {
            errors.push_back(
                printfText(std::wstring_view(MessagesTexts.CoefficientFileLacking), platform::fromUtf8(file.string())));
        }
        sound = false;
    }
    return sound;
}

bool HwModul::openValueFiles(std::wstring_view folder)
{
    for (const auto& processor : processors_) {
        // Gives up at the first file that can't be opened; those opened before it are not closed
        // here.
        if (processor->exportsValueFile() && !processor->openValueFile(folder)) {
            return false;
        }
    }
    return true;
}

bool HwModul::start()
{
    return StartMeasLoop();
}

void HwModul::stopAndRelease()
{
    StopMeasLoop();
    for (const auto& processor : processors_) {
        // Comes before the question for write errors below, since a recording may be closed here
        // and fail only then.
        processor->releaseBuffers();
    }
    filterBank_.clear();
    // A recording closed only now whose last samples or tail did not reach the disc: the run's end
    // tells it.
    if (processorWriteFailed()) {
        status()->setFurtherFlag(WriteErrorFlag, true);
    }
}

bool HwModul::processorWriteFailed() const
{
    return std::any_of(processors_.begin(), processors_.end(), [](const auto& p) { return p->writeFailed(); });
}

void HwModul::detach()
{
    StopMeasLoop();
    deleteProcessors();
    storeTrigger().configure(false, 0, 0, false);
}

void HwModul::deleteProcessors()
{
    // continuous_ and the feeds hold plain pointers to the processors, so they are emptied before
    // the owners in processors_ go.
    continuous_.clear();
    feeds_.set({});
    processors_.clear();
}

bool HwModul::usesAcChannel(int channel) const
{
    return std::any_of(processors_.begin(), processors_.end(),
        [channel](const auto& p) { return p->usesAcChannel(static_cast<uint8_t>(channel)); });
}

bool HwModul::usesDcChannel(int channel) const
{
    return std::any_of(processors_.begin(), processors_.end(),
        [channel](const auto& p) { return p->usesDcChannel(static_cast<uint8_t>(channel)); });
}

void HwModul::onSetup()
{
    const int32_t mode = stopMode();
    firstDecision_ = mode != runmode::stopAnyDone && mode != runmode::stopAnyDoneAndSave;
    retrigCounter_ = 0;
    trigCounter_ = 0;
    // The number of blocks in 2.5 s, after which CheckStop() shows that the unit is waiting.
    indicatorBlocks_ = static_cast<uint32_t>(blocksForSeconds(2.5));
    samplesSinceStore_ = 0;
    const k6200::RecordFormat& format = source()->format();
    rate64_ = format.getSampleRate();
    const k6200::TriggerSettings& run = unit()->workingTrigger;
    // Seconds times rate: 0.5 s at 65536 samples per second is 32768 samples between two stores.
    storeIntervalSamples_ = static_cast<int64_t>(double(run.runupTime) * double(rate64_));
    speedDelta_ = run.runupSpeed;
    // Far enough below zero that the first speed counts as moved: with a delta of 10 this is -11,
    // and a speed of 0 is already 11 away.
    lastSpeed_ = -speedDelta_ - 1.0;

    const IntegrationFactors factors { format.trailingFloats[0], format.trailingFloats[1] };
    filterBank_.init(decoded(), static_cast<int32_t>(rate64_), factors, triggerMode(),
        static_cast<int32_t>(run.pretrigger), context_.filterEnvironment);
    filterBank_.setStream(format, sampleStream().block() + sampleStream().decoder().headOffset());
    std::vector<DataProcessor*> started;
    for (const auto& processor : processors_) {
        // The filter bank must be initialised and have its stream by now, as the processors start
        // on it.
        processor->Start(&filterBank_, 0);
        started.push_back(processor.get());
    }
    feeds_.set(started);

    SpeedCells& cells = *context_.speedCells;
    const int settlingCell = cells.exists() ? blocksForSeconds(cells.settlingSeconds()) : 0;
    // The filters' settling time is capped at 5 s or 10 s, depending on the stop mode. The longest
    // of this, the speed cells' time and, with the codec's high pass off, 7 s wins: filters of 12
    // s in mode stopAnyDone count as 5 s, and the high pass then makes it 7 s.
    const double filterLimit = mode == runmode::stopAnyDone ? 5.0 : 10.0;
    int settling = std::max(blocksForSeconds(std::min<double>(filterBank_.settlingTime(), filterLimit)), settlingCell);
    if (source()->pendingSettings().codecHighPassOff()) {
        settling = std::max(settling, blocksForSeconds(7.0));
    }
    settlingBlocks_ = static_cast<uint32_t>(std::max(settling, 0));
    icpWarmUpSeconds_ = mode == runmode::stopAnyDone ? 5 : 10;

    CountDownTracker& tracker = *context_.countDown;
    DataProcessor* tracked = tracker.tracked();
    // True only for the unit that owns the tracked processor, so the other units neither reset nor
    // update the shared count.
    tracksCountDown_
        = std::any_of(processors_.begin(), processors_.end(), [tracked](const auto& p) { return p.get() == tracked; });
    if (tracksCountDown_) {
        tracker.clearStarted();
    }
    if (detector_ != nullptr) {
        detector_->reset();
        cells.setSpeed(0.0);
    }
    pacer_.init(format.getBlockDuration(), settings_.realTimeReplay);
}

void HwModul::onStreamStart()
{
    // Set together with the sample count below: beginResults() computes its times from this pair,
    // so one must not be changed without the other.
    timeOrigin_ = startTime();
    samplesSinceOrigin_ = 0;
    context_.inputs.trendClock->setStart(timeOrigin_);
    StoreTrigger& trigger = storeTrigger();
    trigger.setTimeRangeNaming(source()->isSimulated());
    trigger.start(timeOrigin_);
}

void HwModul::waitWhilePaused()
{
    // The gate can ask whether the loop still runs, so a stop need not wait for the end of a
    // pause.
    context_.pauseGate->waitWhilePaused([this] { return isRunning(); });
}

void HwModul::updateDetectedSpeed()
{
    SpeedCells& cells = *context_.speedCells;
    if (detector_ != nullptr) {
        const DecodedBlock& block = decoded();
        cells.setSpeed(detector_->addBlock(block.samples[detector_->channel()], block.N));
    }
    // Only the unit with the detector sets the speed, but each unit puts the shared value into its
    // own blocks.
    if (cells.exists()) {
        sampleStream().setBlockSpeed(cells.speed());
    }
}

void HwModul::feedProcessors()
{
    std::lock_guard guard(processingLock_);
    feeds_.feed(filterBank_);
    // Counted after feeding. CheckStop() runs earlier in the same block and so sees the counts
    // without that block.
    samplesSinceStore_ += filterBank_.blockLength();
    samplesSinceOrigin_ += filterBank_.blockLength();
}

void HwModul::onInitBlock()
{
    // These blocks go through the filter bank to settle it, but not through feedProcessors(): they
    // don't add to the sample counts and can't begin a result.
    waitWhilePaused();
    updateDetectedSpeed();
    filterBank_.processBlock();
    // The steps are flushed once before the first nextSample(), so the position at which
    // processBlock() leaves the bank is not skipped.
    do {
        for (const auto& processor : processors_) {
            processor->flushStep();
        }
    } while (filterBank_.nextSample());
    for (const auto& processor : processors_) {
        processor->finish();
    }
}

void HwModul::onBlock()
{
    waitWhilePaused();
    updateDetectedSpeed();
    pacer_.tick();
    filterBank_.processBlock();
    // Needs the trigger and the speed that processBlock() has just found, and must come before the
    // feeding, so that results which begin now include this block.
    CheckStop();
    const DecodedBlock& block = decoded();
    k6200::ModuleStatus& unitStatus = *status();
    if (!continuous_.empty()) {
        // A speed of 0 means that none was measured; the one entered by hand then takes its place,
        // as in CheckStop().
        double speed = block.speed[filterBank_.position()];
        if (speed == 0.0) {
            speed = manualSpeed_;
        }
        const FILETIME now = clockTime();
        for (DataProcessor* processor : continuous_) {
            processor->SetBlockStatus(now, speed, block.dc, unitStatus);
        }
    }
    for (const auto& processor : processors_) {
        processor->mergeChannelFlags(unitStatus);
    }
    feedProcessors();
    for (const auto& processor : processors_) {
        processor->updateProgress();
    }
    // Checked after the feeding, so an error while this block was being written ends the run at
    // once.
    if (storeTrigger().dataWriteFailed() || processorWriteFailed()) {
        unitStatus.setFurtherFlag(WriteErrorFlag, true);
        terminate(false);
    }
    unitStatus.setOk();
    if (tracksCountDown_) {
        context_.countDown->update();
    }
    // In this mode the run ends with the block that completes the last processor. Without
    // processors all_of is true, and the loop ends after its first block.
    if (stopMode() == 0
        && std::all_of(processors_.begin(), processors_.end(), [](const auto& p) { return p->isComplete(); })) {
        terminate(false);
    }
}

void HwModul::CheckStop()
{
    double speed = filterBank_.blockSpeed();
    if (speed == 0.0) {
        speed = manualSpeed_;
    }
    bool all = true;
    bool any = false;
    // With nothing counted, "all" stays true although nothing is done; this flag keeps such a unit
    // from being shown as waiting.
    bool counted = false;
    bool allIdle = true;
    for (const auto& processor : processors_) {
        if (processor->ignoredByStop()) {
            continue;
        }
        counted = true;
        const bool done = processor->isDone();
        all = all && done;
        any = any || done;
        allIdle = allIdle && processor->isIdle();
    }
    StopState state;
    state.stopMode = stopMode();
    state.firstDecision = firstDecision_;
    state.allDone = all;
    state.anyDone = any;
    state.intervalPassed = samplesSinceStore_ >= storeIntervalSamples_;
    state.speedMoved = std::abs(speed - lastSpeed_) >= speedDelta_;
    state.saveDue = saveDue();
    const bool begin = resultsBegin(state);
    // All counted processors are done, but the stop rule does not let new results begin yet.
    const bool waiting = counted && all && !begin;

    k6200::ModuleStatus& unitStatus = *status();
    if (counted && !filterBank_.triggerSeen() && !waiting && allIdle) {
        retrigCounter_ = 0;
        // The flag goes up only after more than indicatorBlocks_ waiting blocks in a row, so a
        // short wait doesn't show. The counter then starts again while the flag stays until the
        // state changes.
        if (++trigCounter_ > indicatorBlocks_) {
            trigCounter_ = 0;
            unitStatus.setWaitingForTrigger(true);
        }
        unitStatus.setFurtherFlag(WaitingForRetrigFlag, false);
    } else {
        unitStatus.setWaitingForTrigger(false);
        trigCounter_ = 0;
        if (waiting) {
            if (++retrigCounter_ > indicatorBlocks_) {
                retrigCounter_ = 0;
                unitStatus.setFurtherFlag(WaitingForRetrigFlag, true);
            }
        } else {
            unitStatus.setFurtherFlag(WaitingForRetrigFlag, false);
            retrigCounter_ = 0;
        }
    }

    // A stop request during this block must not begin another result, hence isRunning().
    if (filterBank_.triggerSeen() && begin && isRunning()) {
        beginResults(speed);
    }
}

void HwModul::beginResults(double speed)
{
    lastSpeed_ = speed;
    FILETIME time = timeOrigin_;
    // Without a rate the time stays that of the stream's start, and there is no division by zero.
    if (rate64_ > 0) {
        // Whole seconds first, so that months of samples stay far from the 64-bit limit.
        const int64_t seconds = samplesSinceOrigin_ / rate64_;
        // For 150000 samples at 65536 per second: 2 whole seconds and 18928 samples are left,
        // which make 2888183 ticks of 100 ns, so 22888183 ticks are added.
        const int64_t rest = samplesSinceOrigin_ % rate64_;
        time = fileTimeFromTicks(
            fileTimeTicks(timeOrigin_) + seconds * kFileTimeTicksPerSecond + rest * kFileTimeTicksPerSecond / rate64_);
    }
    const bool single = stopMode() == 0;
    k6200::ModuleStatus& unitStatus = *status();
    const double* dc = decoded().dc;
    for (const auto& processor : processors_) {
        // In stop mode 0 a complete processor is passed over while the others are still at work;
        // in the other modes each one gets the new status.
        if (!single || !processor->isComplete()) {
            processor->SetBlockStatus(time, lastSpeed_, dc, unitStatus);
        }
    }
    StoreTrigger& trigger = storeTrigger();
    if (trigger.enabled()) {
        trigger.tick(time);
    }
    ++storeCount_;
    unitStatus.setValue(static_cast<int32_t>(storeCount_));
    // The interval, the save flags and the first decision have had their effect. Clearing them
    // here makes the next result wait for its own condition, and the block at hand already counts
    // towards the new interval.
    samplesSinceStore_ = 0;
    clearSaveFlags();
    firstDecision_ = false;
}
