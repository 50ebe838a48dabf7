/*
 * Carries a measuring run over several units: buffers are turned into data processors, and
 * processors of the same unit share one device. The calls build on each other: open stores the
 * inputs, buffers are added, prepare settles the input positions, and start hands the devices to a
 * run thread. That thread starts a group of devices, waits for their loops to end and releases
 * them, then moves to the next position when a multiplexer switches inputs. A second thread, used
 * in some runs, keeps the devices' clock time and raises save ticks. The two threads and the
 * caller meet in the keep and active flags.
 */
#include "device/engine/MeasEngine.h"
#include "signal/processor/InternalError.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/measure/MeasParams.h"
#include "core/paths/PathTable.h"
#include "core/project/TreeNode.h"
#include "core/result/TrendClock.h"
#include "core/settings/ModuleSettings.h"
#include "device/engine/UnitRunModes.h"
#include "device/ftdi/FtdiLibrary.h"
#include "device/serial/Multiplexer.h"
#include "device/source/EndOfData.h"
#include "device/usb/UsbUnitTable.h"
#include "platform/FsPath.h"
#include "signal/processor/InternalError.h"
#include "signal/processor/ProcessorFactory.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/MonitorTexts.h"

namespace {

constexpr auto pollStep = std::chrono::milliseconds(100);
constexpr auto clockStep = std::chrono::milliseconds(250);

// A buffer without a node, or whose node has no measurement record, counts as active; only a
// record with inRoute 0 takes it out.
bool nodeActive(const k6200::DataBuffer& buffer)
{
    const k6200::TreeNode* node = buffer.getNode();
    const k6200::MeasurementRecord* record = node != nullptr ? node->content.measurement() : nullptr;
    return record == nullptr || record->inRoute != 0;
}

} // namespace

// Tests the condition before the first sleep, so a condition already false costs no delay; later
// changes are noticed within about one pollStep.
template <typename Condition> void MeasEngine::pollWhile(Condition condition)
{
    while (condition()) {
        std::this_thread::sleep_for(pollStep);
    }
}

MeasEngine::MeasEngine(OnlineCellProvider* onlineCells)
    : MeasEngine(onlineCells, FtdiLibrary::instance(), UsbUnitTable::instance())
{
}

// The context points at members of this engine and each HwModul keeps a reference to the context,
// so no device may outlive the engine.
MeasEngine::MeasEngine(OnlineCellProvider* onlineCells, FtdiDriver& driver, const UsbUnitTable& units)
    : onlineCells_(onlineCells)
    , driver_(driver)
    , units_(units)
{
    context_.countDown = &countDown_;
    context_.speedCells = &speedCells_;
    context_.pauseGate = &pauseGate_;
    context_.filterEnvironment.coefficientFolder = platform::fsPath(k6200::PathTable::current().coefficientFolder);
}

MeasEngine::~MeasEngine()
{
    stopAndFreeAll();
}

// Ends and frees a previous run first, so the devices have to be added again after each open.
bool MeasEngine::open(const RunInputs& inputs, std::vector<std::wstring>& errors)
{
    stopAndFreeAll();
    context_.inputs = inputs;
    context_.inputs.trendClock->setStart({});
    k6200::InstrumentState& state = *context_.inputs.instrument;
    state.resetUnitStatus();
    state.prepareTriggers();
    const MultiplexerSettings& settings = context_.inputs.modules.multiplexer;
    auto multiplexer = std::make_unique<Multiplexer>();
    // A false setup leaves multiplexer_ empty, and the run then goes on without switching inputs.
    if (multiplexer->setup({ settings.port, 9600, multiplexerDevice_ })) {
        // A run with a named multiplexer that cannot be reached would measure inputs it never
        // switched.
        if (!multiplexer->isOpen()) {
            errors.push_back(MonitorTexts.MultiplexerConnectionError);
            return false;
        }
        multiplexer_ = std::move(multiplexer);
    }
    // Without a multiplexer the ICP check is on regardless of the setting; with one, checkIcp
    // decides and the devices no longer switch the sensor supplies.
    context_.icpCheck = multiplexer_ == nullptr || settings.checkIcp;
    context_.sensorSupplySwitch = multiplexer_ == nullptr;
    return true;
}

// The unit setters from here to setUnitsTriggerParam write to the instrument state that open
// stored, so open has to come first.
void MeasEngine::setUnitsStopMode(int32_t mode)
{
    context_.inputs.instrument->setTriggerStates(mode);
}

void MeasEngine::setUnitsStopModeFromTrigger()
{
    context_.inputs.instrument->triggerStatesFromMode();
}

void MeasEngine::setUnitsStopModeFromStoreMode()
{
    context_.inputs.instrument->triggerStatesFromRunup();
}

void MeasEngine::setUnitsTriggerMode(int32_t mode)
{
    context_.inputs.instrument->setWorkingTrig(static_cast<uint32_t>(mode));
}

void MeasEngine::setUnitsLevelTrigger(double level, uint8_t globalChannel)
{
    context_.inputs.instrument->setThresholdTrigger(static_cast<float>(level), globalChannel);
}

void MeasEngine::setUnitsTriggerParam(int32_t parameter)
{
    context_.inputs.instrument->setWorkingPretrig(static_cast<uint32_t>(parameter));
}

// Reaches only the devices that exist at the time of the call; units added later do not receive
// the value.
void MeasEngine::setManualSpeed(double hertz)
{
    for (const auto& device : devices_) {
        device->setManualSpeed(hertz);
    }
}

// True does not mean that a processor was made: manual entries without limits, inactive nodes and
// binary kinds are accepted and simply left out. A null buffer skips these tests and goes straight
// to CreateDataProcessor.
bool MeasEngine::addBuffer(
    k6200::DataBuffer* buffer, int32_t& status, std::vector<std::wstring>& errors, std::vector<std::wstring>& warnings)
{
    status = ProcessorAccepted;
    if (buffer != nullptr) {
        buffer->countdown = false;
        // A value typed in by hand has nothing to measure; tested against limits it cannot be.
        if (buffer->nodeParams().isManualEntry()) {
            if (buffer->limitChecker != nullptr) {
                status = ProcessorNotProcessed;
                return false;
            }
            return true;
        }
        // Nodes taken out of the route and binary inputs (only an online relay board reads them)
        // are not measured here.
        if (!nodeActive(*buffer) || buffer->isBinaryKind()) {
            return true;
        }
    }
    std::unique_ptr<DataProcessor> processor = CreateDataProcessor(buffer, context_.inputs, status, errors, warnings);
    return assignProcessor(std::move(processor), status, errors);
}

HwModul* MeasEngine::deviceOf(const k6200::MeasuringUnit* unit) const
{
    const auto found
        = std::find_if(devices_.begin(), devices_.end(), [unit](const auto& device) { return device->unit() == unit; });
    return found != devices_.end() ? found->get() : nullptr;
}

// Keeps one device per unit. The processor is handed over by move, so on failure the caller no
// longer has it.
bool MeasEngine::assignProcessor(
    std::unique_ptr<DataProcessor> processor, int32_t& status, std::vector<std::wstring>& errors)
{
    if (processor == nullptr) {
        // The processor's refusal has told the user why; only a refusal without a reason is a
        // fault of the program.
        if (errors.empty()) {
            reportInternalError(errors, L"MeasEngine", L"null pModul");
        } else {
            logInternalError(L"MeasEngine", L"null pModul");
        }
        return false;
    }
    // Read before the processor is moved away, since the pointer is null afterwards.
    k6200::MeasuringUnit* unit = processor->measuringUnit();
    if (HwModul* device = deviceOf(unit)) {
        return device->addProcessor(std::move(processor), status, errors);
    }
    // Reached only for a unit that has no device yet; further processors of an accepted unit
    // return above.
    if (unit != nullptr && unit->workingTrigger.triggerSource == runmode::triggerTacho && unit->hasPulseSetting()) {
        errors.push_back(MessagesTexts.TachoPulsesPerRotationTachoNotAvailable);
        return false;
    }
    auto device = std::make_unique<HwModul>(context_, driver_, units_);
    // The new device enters devices_ only after it has attached and taken its first processor, so
    // a refusal leaves devices_ and positions_ unchanged.
    if (!device->attach(unit, errors) || !device->addProcessor(std::move(processor), status, errors)) {
        return false;
    }
    const int32_t position = unit->multiplexerPosition;
    // Each position is kept once: units at positions 2, 1 and 2 give the list 2, 1, which prepare
    // sorts to 1, 2.
    if (std::find(positions_.begin(), positions_.end(), position) == positions_.end()) {
        positions_.push_back(position);
    }
    devices_.push_back(std::move(device));
    return true;
}

bool MeasEngine::prepare(std::vector<std::wstring>& errors)
{
    // The count-down follows the longest result of the whole run, over every unit.
    countDown_.reset();
    // Each device lets the tracker consider its processors, so the reset has to come before this
    // loop and the tracker's own prepare after it.
    for (const auto& device : devices_) {
        if (!device->prepare(onlineCells_, errors)) {
            return false;
        }
    }
    countDown_.prepare();
    positionIndex_ = 0;
    std::sort(positions_.begin(), positions_.end());
    // A single position needs no switching during the run, so the multiplexer counts as in use
    // only from two distinct positions on.
    multiplexerInUse_ = multiplexer_ != nullptr && positions_.size() > 1;
    if (multiplexerInUse_) {
        // Each position measures once per cycle.
        context_.inputs.instrument->setTriggerStates(0);
    }
    return true;
}

// Stops at the first device that fails, leaving the later ones unopened; with no devices the
// result is true.
bool MeasEngine::openValueFiles(std::wstring_view folder)
{
    return std::all_of(
        devices_.begin(), devices_.end(), [folder](const auto& device) { return device->openValueFiles(folder); });
}

bool MeasEngine::start()
{
    // The keep flags are cleared before the join so that a previous run thread leaves its loops,
    // and set again only once it has ended, since both runs share them.
    runKeep_ = false;
    clockKeep_ = false;
    joinThreads();
    runKeep_ = true;
    // Set before the thread exists, so the run already counts as active when start returns; the
    // catch takes it back.
    runActive_ = true;
    try {
        runThread_ = std::thread([this] { runBody(); });
    } catch (const std::system_error&) {
        runKeep_ = false;
        runActive_ = false;
        Log::instance().print(0, L"MeasEngine: run thread not started");
        return false;
    }
    return true;
}

// Fills started_ with the devices that really began; one whose start fails is left out, and the
// others still measure.
void MeasEngine::startPosition()
{
    started_.clear();
    const bool switching = multiplexerInUse_;
    if (switching) {
        const int32_t position = positions_[positionIndex_];
        // Tries again without limit until the multiplexer accepts the position; only a cleared
        // runKeep_ ends the wait, and then no device is started.
        while (runKeep_ && !multiplexer_->select(position)) {
            std::this_thread::sleep_for(pollStep);
        }
        if (!runKeep_) {
            return;
        }
    }
    // Without a multiplexer every unit measures, whatever input group it names.
    for (const auto& device : devices_) {
        if ((!switching || device->unit()->multiplexerPosition == positions_[positionIndex_]) && device->start()) {
            started_.push_back(device.get());
        }
    }
}

void MeasEngine::runBody()
{
    tickRaised_ = false;
    positionIndex_ = 0;
    if (devices_.empty()) {
        runKeep_ = false;
    }
    // Gives the devices a time before any of them starts, which is the only setting by this thread
    // when no clock thread runs.
    setClockTime(fileTimeNowUtc());
    if (runKeep_) {
        // The clock thread is needed to pace multiplexer cycles, or when the first device's unit
        // is in the stop-and-save state; otherwise no ticks are raised.
        if (multiplexerInUse_ || devices_.front()->unit()->triggerState == runmode::stopAnyDoneAndSave) {
            clockKeep_ = true;
            clockActive_ = true;
            try {
                clockThread_ = std::thread([this] { clockBody(); });
            } catch (const std::system_error&) {
                clockKeep_ = false;
                clockActive_ = false;
                runKeep_ = false;
            }
        }
        if (runKeep_) {
            startPosition();
        }
    }
    while (runKeep_) {
        // Blocks until the loops of the current position have ended, so the inputs are never
        // switched under a running measurement.
        stopAll();
        if (!multiplexerInUse_) {
            runKeep_ = false;
            break;
        }
        // With positions 1 and 2 the index goes from 0 to 1 and position 2 is measured; the next
        // step reaches 2, wraps to 0 and waits for a tick. A tick raised during the cycle is still
        // set here, so a cycle longer than the interval is followed by the next at once.
        if (++positionIndex_ >= positions_.size()) {
            positionIndex_ = 0;
            pollWhile([this] { return !tickRaised_ && clockActive_ && runKeep_; });
            tickRaised_ = false;
        }
        if (runKeep_) {
            startPosition();
        }
    }
    // Devices may have been started just before the run was told to stop; they are terminated
    // first, then waited for and released.
    stopDevices(false);
    stopAll();
    clockKeep_ = false;
    if (clockThread_.joinable()) {
        clockThread_.join();
    }
    runActive_ = false;
}

// The interval is read once, so a changed saveInterval_ takes effect with the next clock thread.
// Ticks are tested every clockStep and can come that much late.
void MeasEngine::clockBody()
{
    const auto interval = std::chrono::seconds(saveInterval_.load());
    auto last = std::chrono::steady_clock::now();
    while (clockKeep_) {
        setClockTime(fileTimeNowUtc());
        std::this_thread::sleep_for(clockStep);
        const auto now = std::chrono::steady_clock::now();
        if (now - last >= interval) {
            tickRaised_ = true;
            raiseSaveFlags();
            last = now;
        }
    }
    // Frees the run thread from waiting for a tick that can no longer come.
    clockActive_ = false;
}

// Only asks the threads and loops to stop and returns without waiting for them; stopAll and
// joinThreads do the waiting.
void MeasEngine::stopDevices(bool drain)
{
    runKeep_ = false;
    clockKeep_ = false;
    for (const auto& device : devices_) {
        device->terminate(drain);
    }
}

void MeasEngine::raiseSaveFlags()
{
    for (const auto& device : devices_) {
        device->raiseSaveFlags();
    }
}

void MeasEngine::setClockTime(FILETIME time)
{
    for (const auto& device : devices_) {
        device->setClockTime(time);
    }
}

void MeasEngine::pause()
{
    if (canPause()) {
        pauseGate_.pause();
    }
}

void MeasEngine::resume()
{
    if (canPause()) {
        pauseGate_.resume();
    }
}

// Runs with a hardware unit cannot be held, so pause and resume do nothing for them.
bool MeasEngine::canPause() const
{
    // Before a run opens there is nothing to hold.
    return context_.inputs.instrument != nullptr && !context_.inputs.instrument->hasHardwareUnit();
}

// Takes the lock of every device in list order and holds them all. The same thread has to call
// unlock, once per lock, and devices_ must not change in between.
void MeasEngine::lock()
{
    for (const auto& device : devices_) {
        device->processingLock().lock();
    }
}

void MeasEngine::unlock()
{
    for (const auto& device : devices_) {
        device->processingLock().unlock();
    }
}

void MeasEngine::triggerNow()
{
    for (const auto& device : devices_) {
        device->triggerNow();
    }
}

bool MeasEngine::anyUnitWaitsForTrigger() const
{
    return std::any_of(devices_.begin(), devices_.end(), [](const auto& device) {
        return device->hasProcessors() && device->status() != nullptr && device->status()->waitingForTrigger();
    });
}

// True as well when there are no devices.
bool MeasEngine::allUnitsFreeRunning() const
{
    return std::none_of(
        devices_.begin(), devices_.end(), [](const auto& device) { return device->unit()->triggerState != 0; });
}

bool MeasEngine::hasWork() const
{
    return std::any_of(devices_.begin(), devices_.end(), [](const auto& device) { return device->hasProcessors(); });
}

bool MeasEngine::usesSaveTicks() const
{
    return std::any_of(devices_.begin(), devices_.end(), [](const auto& device) {
        const k6200::MeasuringUnit& unit = *device->unit();
        const uint32_t trigger = unit.workingTrigger.triggerSource;
        return trigger == 2 || trigger == 5 || unit.triggerState == 5;
    });
}

bool MeasEngine::anyUnitEnded() const
{
    return std::any_of(devices_.begin(), devices_.end(),
        [](const auto& device) { return device->status() != nullptr && endOfData(*device->status()); });
}

// Gives the first non-zero code in device order, so errors of later units stay hidden behind it; 0
// means that no unit reports one.
int32_t MeasEngine::unitError() const
{
    for (const auto& device : devices_) {
        if (device->status() != nullptr && device->status()->errorCode() != 0) {
            return device->status()->errorCode();
        }
    }
    return 0;
}

// Waits only for the devices that were started but releases all of them, so stopAndRelease also
// reaches devices of other positions.
void MeasEngine::stopAll()
{
    for (HwModul* device : started_) {
        device->waitForLoopEnd();
    }
    started_.clear();
    for (const auto& device : devices_) {
        device->stopAndRelease();
    }
}

// Not to be called on the run thread, which cannot join itself.
void MeasEngine::joinThreads()
{
    // The run thread joins its clock thread before it ends.
    if (runThread_.joinable()) {
        runThread_.join();
    }
}

// Works in a fixed order: stop, let go of the pause, join, detach, and only then destroy the
// devices, which the threads use until they end.
void MeasEngine::stopAndFreeAll()
{
    // The loops are told to stop before anyone waits for them.
    stopDevices(false);
    // Called directly, without the canPause test: a loop held at the gate could not end, and the
    // join below would wait for it.
    pauseGate_.resume();
    joinThreads();
    for (const auto& device : devices_) {
        device->detach();
    }
    devices_.clear();
    started_.clear();
    multiplexer_.reset();
    positions_.clear();
    multiplexerInUse_ = false;
    // Only now that no loop runs any more.
    speedCells_.clear();
    context_.icpCheck = true;
    context_.sensorSupplySwitch = true;
}
