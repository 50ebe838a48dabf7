/*
 * Carries the life cycle that the kinds of processors share. Start prepares the buffer and calls
 * the kind's setup, SetBlockStatus or rearm begins a result by clearing done, and publishResult or
 * storeAveragedValue stores it and sets done again. Results and progress go into the buffer under
 * its lock, and the online cell is saved after that lock is released. Many virtual methods here
 * are neutral defaults that a kind overrides where it needs more.
 */
#include "signal/processor/DataProcessor.h"

#include "core/buffer/DataBuffer.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/instrument/MeasuringUnit.h"
#include "core/log/Log.h"
#include "core/measure/MeasLimits.h"
#include "core/measure/WindowParam.h"
#include "core/project/TreeNode.h"
#include "core/result/ResultStatus.h"
#include "core/util/FrequencyRange.h"
#include "core/util/Printf.h"
#include "platform/FsPath.h"
#include "platform/WideFormat.h"
#include "signal/detect/AvgStat.h"
#include "signal/fft/FftWindow.h"
#include "signal/filter/CoefficientFile.h"
#include "signal/filter/FilterBank.h"
#include "signal/processor/OnlineCellProvider.h"

#include <algorithm>
#include <mutex>

DataProcessor::DataProcessor()
    : limits(&k6200::measLimits())
{
}

DataProcessor::~DataProcessor() = default;

bool DataProcessor::usesAcChannel(uint8_t channel) const
{
    if (buffer == nullptr || !definition().isVibrationType()) {
        return false;
    }
    return (channelCount > 0 && channels[0] == channel) || (channelCount > 1 && channels[1] == channel);
}

bool DataProcessor::usesDcChannel(uint8_t channel) const
{
    if (buffer == nullptr || !definition().isDcType()) {
        return false;
    }
    return (channelCount > 0 && channels[0] == channel) || (channelCount > 1 && channels[1] == channel);
}

bool DataProcessor::isDone() const
{
    return done;
}

bool DataProcessor::isComplete() const
{
    // A processor whose set-up failed will deliver nothing, so it counts as complete rather than
    // hold up a caller that waits for it.
    if (setupFailed_) {
        return true;
    }
    // done is also set right after Start, before anything has been measured, so the buffer has to
    // confirm that a result is stored.
    if (!done || buffer == nullptr) {
        return false;
    }
    std::lock_guard lock(*buffer);
    return buffer->hasResult;
}

bool DataProcessor::hasResult() const
{
    return isDone();
}

bool DataProcessor::isIdle() const
{
    // A result that has begun but whose gate has not fired yet still counts as idle.
    return done || !trigger.fired();
}

bool DataProcessor::ignoredByStop() const
{
    return setupFailed_;
}

bool DataProcessor::writeFailed() const
{
    return false;
}

void DataProcessor::processBlock() { }

const SampleCursor* DataProcessor::pacingCursor() const
{
    return nullptr;
}

bool DataProcessor::takesRuns() const
{
    return false;
}

void DataProcessor::processRun(uint32_t, uint32_t) { }

void DataProcessor::flushStep() { }

uint32_t DataProcessor::sampleCount() const
{
    return 0;
}

void DataProcessor::finish() { }

bool DataProcessor::checksTachoPulses() const
{
    return true;
}

bool DataProcessor::checksTriggerSource() const
{
    return true;
}

bool DataProcessor::exportsValueFile() const
{
    return false;
}

uint32_t DataProcessor::valueCount() const
{
    return 0;
}

const k6200::MeasParams& DataProcessor::definition() const
{
    // There is no null check here: a caller must know that buffer is set.
    return buffer->nodeParams();
}

int32_t DataProcessor::unitTriggerSource() const
{
    return unit != nullptr ? static_cast<int32_t>(unit->workingTrigger.triggerSource) : 0;
}

bool DataProcessor::firedAtStart() const
{
    // A limit checker lets the gate start fired just as free run does.
    return (filterBank != nullptr && filterBank->freeRun()) || hasLimitChecker();
}

uint32_t DataProcessor::setupPretriggerGate(uint32_t length)
{
    const int32_t pretrigger = filterBank->pretrigger();
    trigger.setup(firedAtStart(), pretrigger, length);
    // The gate takes the pre-trigger setting as it is; the returned count is what the caller sizes
    // its ring with.
    return pretriggerCount(pretrigger, length);
}

void DataProcessor::setupTriggerIntervals()
{
    trigger.setup(firedAtStart(), 0, 0);
    const uint32_t* count = definition().getSampleCount();
    // The 64-bit clamp keeps a huge unsigned count from turning negative: it ends at maxTriggers.
    // A missing count is taken as 1 and is clamped as well.
    triggerIntervals = static_cast<int32_t>(
        std::clamp<int64_t>(count != nullptr ? *count : 1, limits->minTriggers, limits->maxTriggers));
    marksSeen = 0;
}

bool DataProcessor::rearmsTrigger() const
{
    return filterBank != nullptr && filterBank->rearmTrigger();
}

bool DataProcessor::Start(FilterBank* bank, int argument)
{
    filterBank = bank;
    setupFailed_ = false;
    if (buffer == nullptr) {
        return false;
    }
    const k6200::MeasParams& params = definition();
    {
        // The lock covers only this block, so setup further down runs without it.
        std::lock_guard lock(*buffer);
        buffer->resize(dataLength);
        buffer->reset();
        // The sensors of the run go with every result.
        if (unit != nullptr) {
            for (uint32_t i = 0; i < channelCount; ++i) {
                if (params.isVibrationType()) {
                    if (const k6200::SensorAC* sensor = unit->acSensor(channels[i])) {
                        buffer->sensors.ac[i] = *sensor;
                    }
                } else if (params.isDcType()) {
                    if (const k6200::SensorDC* sensor = unit->dcSensor(channels[i])) {
                        buffer->sensors.dc[i] = *sensor;
                    }
                }
            }
        }
    }
    newResult = false;
    // SetBlockStatus accepts only a processor that is done, so this lets the first block begin a
    // result.
    done = true;
    // The bank is tested before setup is called, since helpers such as setupPretriggerGate use
    // filterBank unchecked.
    const bool ready = bank != nullptr && setup(argument);
    // A kind that could not set itself up stays out of the run instead of computing on nothing.
    setupFailed_ = !ready;
    if (!ready) {
        // setup may have cleared done before it failed; setting it again makes the processor idle.
        done = true;
        Log::instance().print(0, L"DataProcessor %d: set-up failed, not processed", header.nodeId);
    }
    return ready;
}

void DataProcessor::nameCoefficientFiles(std::vector<const char*>& files) const
{
    const k6200::MeasParams& params = definition();
    if (!params.isVibrationType()) {
        return;
    }
    files.push_back(CoefficientFile::lowPassFile);
    for (uint32_t i = 0; i < channelCount && i < 2; ++i) {
        // A channel goes without a high-pass file only if it has neither a lower frequency limit
        // nor an integration. With one integration step the file is asked for even at a limit of
        // 0.
        if (params.getFmin() <= 0.0 && integrationSteps[i] == 0) {
            continue;
        }
        if (const char* file = CoefficientFile::highPassFile(integrationSteps[i])) {
            files.push_back(file);
        }
    }
}

void DataProcessor::setChannelFlags(const k6200::ModuleStatus& status, bool sticky)
{
    const k6200::MeasParams& params = definition();
    // Both slots are gone through even with one channel, so that a call that is not sticky clears
    // the unused one.
    for (uint32_t i = 0; i < 2; ++i) {
        const int input = channels[i];
        const bool present = i < channelCount && input < k6200::ModuleStatus::inputCount;
        bool icp = false;
        bool over = false;
        if (present && params.isVibrationType()) {
            icp = status.icpError(input);
            over = status.acOverload(input);
        } else if (present && params.isDcType()) {
            over = status.dcOverload(input);
        }
        // Sticky keeps a fault once seen: an overload in the second of five blocks still marks the
        // result. Otherwise the flag follows the given status alone.
        icpError[i] = icp || (sticky && icpError[i]);
        overload[i] = over || (sticky && overload[i]);
    }
}

void DataProcessor::SetBlockStatus(FILETIME time, double speed, const double* processValues, const k6200::ModuleStatus& status)
{
    // While a result is being gathered the call does nothing, so the header keeps the time, speed
    // and process values of the result's start.
    if (buffer == nullptr || setupFailed_ || !isDone()) {
        return;
    }
    header.firstResult = firstResult ? 1 : 0;
    firstResult = false;
    header.speed = speed;
    header.timeStamp = time;
    header.acquisitionTime = time;
    header.status = 0;
    header.averages = 0;
    done = false;
    float* targets[2] = { &header.dc1, &header.dc2 };
    for (int k = 0; k < 2; ++k) {
        const ProcessValueSource& source = processValueSources[k];
        // A negative index means no source; the header then keeps the DC value it had.
        if (source.index >= 0 && processValues != nullptr) {
            *targets[k] = static_cast<float>(processValues[source.index] * source.factor + source.offset);
        }
    }
    setChannelFlags(status, false);
}

void DataProcessor::mergeChannelFlags(const k6200::ModuleStatus& status)
{
    if (buffer != nullptr) {
        // Later blocks of a result can add faults but not take back earlier ones.
        setChannelFlags(status, true);
    }
}

void DataProcessor::applyChannelFlags()
{
    const k6200::MeasParams& params = definition();
    const auto setBit = [this](bool on, uint32_t bit) {
        // Bits are cleared as well as set, so a fault of an earlier result does not linger in the
        // header.
        header.status = on ? (header.status | bit) : (header.status & ~bit);
    };
    if (params.isVibrationType()) {
        setBit(icpError[0], ResultStatus::IcpError1);
        setBit(icpError[1], ResultStatus::IcpError2);
    }
    if (params.isVibrationType() || params.isDcType()) {
        setBit(overload[0], ResultStatus::Overload1);
        setBit(overload[1], ResultStatus::Overload2);
    }
}

void DataProcessor::rearm()
{
    // Begins the next result but leaves the header's time, speed and DC values alone. A result
    // still in progress is not touched.
    if (done) {
        header.status = 0;
        header.averages = 0;
        done = false;
        newResult = false;
    }
}

void DataProcessor::publishResult(k6200::DataBuffer* target, uint32_t extraStatus)
{
    trigger.reset();
    applyChannelFlags();
    // Added after the channel flags, which could otherwise clear these bits again.
    header.status |= extraStatus;
    header.averages = 1;
    done = true;
    newResult = true;
    // Without a target the result still counts as finished, but nothing is stored and no online
    // cell is saved.
    if (target == nullptr) {
        return;
    }
    {
        std::lock_guard lock(*target);
        target->reset();
        target->storeResult(header, done);
    }
    if (onlineCell != nullptr) {
        onlineCell->save();
    }
}

void DataProcessor::storeAveragedValue(
    k6200::DataBufferStatic& target, const SignalAnalysis::AvgStat& averager, double value)
{
    {
        std::lock_guard lock(target);
        // The header gets at most 255, so 300 averages show as 255; done below compares the full
        // index and is not affected.
        header.averages = static_cast<uint8_t>(std::min<uint32_t>(averager.index, 255));
        done = averager.index >= averager.count;
        // Every intermediate average is stored too, with done still false; the online cell and the
        // value file get only the final one.
        target.value = value;
        target.storeResult(header, done);
        if (done && onlineCell != nullptr && !target.processorData.empty()) {
            target.processorData[0] = value;
        }
    }
    if (done && onlineCell != nullptr) {
        onlineCell->save();
    }
    if (done) {
        writeValue(value);
    }
    // Between the steps of an average the gate is reset only if each result waits for its own
    // trigger; after the last step it is reset in either case.
    if (done || rearmsTrigger()) {
        trigger.reset();
    }
}

void DataProcessor::updateProgress()
{
    // Comes before the early return, so the flag is cleared even for a processor without a
    // countdown.
    newResult = false;
    if (!countdownEnabled || buffer == nullptr || signalRate <= 0.0) {
        return;
    }
    const double t = sampleCount() / signalRate;
    elapsed = t;
    int32_t shown = 0;
    // Whole seconds, rounded: 0.9 s shows 0 and 1.6 s shows 2. Once a second has been reached, a
    // time below 1 s means that the sample count has started over, and the full duration is shown
    // instead.
    if (t >= 1.0) {
        shown = static_cast<int32_t>(t + 0.5);
        elapsedReached = true;
    } else if (elapsedReached) {
        shown = static_cast<int32_t>(duration + 0.5);
    }
    std::lock_guard lock(*buffer);
    buffer->progressCount = shown;
}

void DataProcessor::registerOnline(OnlineCellProvider* provider)
{
    // Dropping the old cell first means that a refused registration leaves none behind.
    onlineCell = nullptr;
    if (provider == nullptr || buffer == nullptr || hasLimitChecker()) {
        return;
    }
    {
        std::lock_guard lock(*buffer);
        buffer->totalTime = totalDuration();
        // A valueCount of 0 leaves this empty, which is why storeAveragedValue tests it before
        // writing the first slot.
        buffer->processorData.assign(valueCount(), 0.0);
    }
    onlineCell = provider->createCell(buffer);
}

bool DataProcessor::hasLimitChecker() const
{
    return buffer != nullptr && buffer->limitChecker != nullptr;
}

void DataProcessor::applyWindow(FftWindow& window, const k6200::WindowParam* param, int length, double samplePeriod) const
{
    // The window stays as the caller left it.
    if (param == nullptr) {
        return;
    }
    switch (param->type) {
    case k6200::WindowRectangular:
        window.setNone();
        break;
    case k6200::WindowTransient:
        // The trigger position enters the conversion of the shift but not that of the length, so
        // the header must hold it before this call.
        window.setRectangle(length, k6200::msToSamples(param->shift, samplePeriod, header.triggerPosition),
            k6200::msToSamples(param->length, samplePeriod, 0));
        break;
    case k6200::WindowExponential:
        window.setExponential(length, k6200::msToSamples(param->shift, samplePeriod, header.triggerPosition),
            k6200::decayFactor(k6200::msToSamples(param->length, samplePeriod, 0)));
        break;
    // Any type not named above gets the Hann window.
    default:
        window.setHann(length);
        break;
    }
}

void DataProcessor::enableCountdown()
{
    // signalRate must be set before this call, or the countdown stays off; updateProgress divides
    // by it.
    if (signalRate > 0.0) {
        countdownEnabled = true;
    }
}

double DataProcessor::resultDuration() const
{
    return buffer != nullptr ? definition().getDuration() : 0.0;
}

double DataProcessor::totalDuration() const
{
    return buffer != nullptr ? definition().getTotalTime(unitTriggerSource() != 4) : 0.0;
}

double DataProcessor::stepDuration() const
{
    if (buffer == nullptr) {
        return 0.0;
    }
    const k6200::MeasParams& params = definition();
    const uint8_t* overlap = params.getOverlap();
    const uint8_t* averages = params.getAverageCount();
    // Overlap counts only with more than one average and a trigger source other than 4; otherwise
    // the step time is asked for with an overlap of 0.
    const bool useOverlap = unitTriggerSource() != 4 && averages != nullptr && *averages > 1 && overlap != nullptr;
    return params.getStepTime(useOverlap ? *overlap : 0.0);
}

bool DataProcessor::openValueFile(std::wstring_view folder)
{
    if (buffer == nullptr || buffer->getNode() == nullptr) {
        return false;
    }
    const uint32_t node = buffer->getNode()->id;
    // The number counts from 0 but the name from 1: number 0 and node 42 give 001_00042.txt. A
    // negative number leaves just 00042.txt.
    const std::wstring name = buffer->valueFileNumber >= 0
        ? printfText(L"%03d_%05d.txt", buffer->valueFileNumber + 1, node)
        : printfText(L"%05d.txt", node);
    return valueFile.open(platform::fsPath(folder) / platform::fsPath(name), Win32File::Write,
        Win32File::Creation::CreateAlways);
}

void DataProcessor::writeValue(double value)
{
    if (!valueFile.isOpen()) {
        return;
    }
    // Padding to 16 characters gives every value the same length, so a short one written over a
    // long one leaves no old digits behind. The file thus holds just the latest value.
    const std::string text = printfText("%-16.6g", value);
    if (valueFile.seek(0, Win32File::Origin::Begin)) {
        valueFile.write(text.data(), static_cast<uint32_t>(text.size()));
        valueFile.flush();
    }
}

float DataProcessor::eighthOfRange(int32_t samplingRate)
{
    float range = 0.0f;
    int32_t rate = 0;
    // A rate without a range gives 0; a range of 3200 gives 400.
    if (!k6200::rangeFromSamplingRate(&samplingRate, &range, &rate)) {
        return 0.0f;
    }
    return range * 0.125f;
}
