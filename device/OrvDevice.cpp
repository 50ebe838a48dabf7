/*
 * Runs the measurement of one unit on a thread of its own. attachUnit chooses the source,
 * StartMeasLoop copies the settings and starts the thread, and MeasLoop then works in passes:
 * connect, set up, settle, process data, disconnect. Control runs through a few atomic flags:
 * clearing run_ leaves the running phase, restart_ says whether another pass may follow, passEnd_
 * ends only the data phase, and stopRequested_ holds the user's stop across the end of a pass.
 * sourceLock_ keeps attaching and stopping apart.
 */
#include "device/OrvDevice.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>

#include "core/log/Log.h"
#include "core/settings/GlobalSettings.h"
#include "device/MinimumSettling.h"
#include "device/ftdi/FtdiLibrary.h"
#include "device/source/EndOfData.h"
#include "device/source/SignalSourceDemo.h"
#include "device/source/SignalSourceMath.h"
#include "device/source/SignalSourceRec.h"
#include "device/usb/SignalSourceHw.h"
#include "device/usb/UsbUnitTable.h"
#include "frame/BlockHead.h"
#include "frame/XorChecksum.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "signal/processor/DataProcessor.h"
#include "text/sections/BufferErrorTexts.h"

namespace {

// Unit status errors of the loop.
constexpr int ErrorConnect = 2;
constexpr int ErrorBlockHead = 17;
constexpr int ErrorOutOfMemory = 19;
constexpr int ErrorOther = 20;

// Waits of 5 s and of 1 s, in steps of the loop.
constexpr int ReconnectSteps = 50;
constexpr int SecondSteps = 10;

// The supply switch is a property of the run, handed in by attachUnit, while the other values come
// from the global settings.
HwSourceSettings hwSourceSettings(const GlobalSettings& globals, bool sensorSupplySwitch)
{
    HwSourceSettings settings;
    settings.setup.fastMultipleChannels = globals.fastMultipleChannels;
    settings.setup.alwaysAllChannels = globals.alwaysAllChannels;
    settings.setup.tachoTrigRaise = globals.tachoTrigRaise;
    settings.setup.sensorSupplySwitch = sensorSupplySwitch;
    return settings;
}

// statusName returns a reference, so the empty name has to outlive the call.
const std::wstring noName;

} // namespace

OrvDevice::OrvDevice()
    : OrvDevice(FtdiLibrary::instance(), UsbUnitTable::instance())
{
}

OrvDevice::OrvDevice(FtdiDriver& driver, const UsbUnitTable& units)
    : driver_(driver)
    , units_(units)
{
}

OrvDevice::~OrvDevice()
{
    // The thread uses source_ and the other members, so it has to be joined before they are
    // destroyed.
    StopMeasLoop();
    source_.reset();
}

const std::wstring& OrvDevice::statusName() const
{
    return status_ != nullptr ? status_->name() : noName;
}

bool OrvDevice::attachUnit(k6200::MeasuringUnit* unit)
{
    std::lock_guard guard(sourceLock_);
    // Settling and warm-up go back to 0 on each attach, so a subclass has to set them afterwards.
    settlingBlocks_ = 0;
    icpWarmUpSeconds_ = 0;
    sourceStopped_ = false;
    source_.reset();
    unit_ = unit;
    status_ = nullptr;
    if (unit == nullptr) {
        return false;
    }
    // Kinds 2, 4 and 1 have sources of their own; every other kind is treated as hardware and
    // needs a loaded driver. Without it source_ stays null and the attach fails below.
    switch (unit->kind) {
    case 2:
        source_ = std::make_unique<SignalSourceDemo>(DemoFiles::configured(inputs_.settings.demoFile));
        break;
    case 4:
        source_ = std::make_unique<SignalSourceMath>();
        break;
    case 1:
        source_ = std::make_unique<SignalSourceRec>(unit->recordPlayer.get());
        break;
    default:
        if (driver_.isLoaded()) {
            source_ = std::make_unique<SignalSourceHw>(driver_, units_, hwSourceSettings(inputs_.settings, sensorSupplySwitch_));
        } else {
            Log::instance().print(0, L"Device %d: no measuring unit (%s)", unit->unitNumber,
                platform::fromUtf8(driver_.notLoadedReason()));
        }
        break;
    }
    if (source_ != nullptr && source_->attach(unit)) {
        // status_ is set only once the source has accepted the unit, so a failed attach leaves
        // source, unit and status all null.
        status_ = &unit->status;
        status_->setUnitNumber(unit->unitNumber);
        source_->setRawDump(inputs_.modules.log.logData, platform::fsPath(Log::instance().folder()));
        return true;
    }
    unit_ = nullptr;
    source_.reset();
    return false;
}

bool OrvDevice::StartMeasLoop()
{
    // Also needed when the last loop ended by itself: its thread stays joinable, and assigning a
    // new std::thread over a joinable one terminates the program.
    StopMeasLoop();
    {
        std::lock_guard guard(sourceLock_);
        sourceStopped_ = false;
    }
    saveDue_ = true;
    clockTick_ = false;
    run_ = true;
    const GlobalSettings& globals = inputs_.settings;
    // Copied before the thread exists, so later changes to the run's inputs don't reach these
    // three values in a running loop.
    loopSettings_ = { globals.remeasuring, globals.stopIfIcpError, inputs_.modules.log.logDataHeads };
    restart_ = loopSettings_.remeasuring;
    stopRequested_ = false;
    draining_ = false;
    threadActive_ = true;
    try {
        thread_ = std::thread([this] { threadBody(); });
    } catch (const std::system_error&) {
        // The flags were raised before the thread was created; left standing, they would make
        // waitForLoopEnd wait for a thread that never ran.
        run_ = false;
        threadActive_ = false;
        Log::instance().print(0, L"StartMeasLoop ERROR Thread");
        return false;
    }
    return true;
}

// On Linux a thread id given to setpriority changes that thread alone, and a higher nice value
// means a lower priority: 0 becomes 1.
void OrvDevice::threadBody()
{
    // Below the user interface and the sources' readers, which must never wait for the loop.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), getpriority(PRIO_PROCESS, 0) + 1);
    MeasLoop();
    {
        // The flag is atomic, but without the lock it could change between a waiter's test and its
        // sleep, and the notification would be lost.
        std::lock_guard guard(endLock_);
        threadActive_ = false;
    }
    loopEnded_.notify_all();
}

void OrvDevice::waitForLoopEnd()
{
    std::unique_lock guard(endLock_);
    // Returns at once when no loop was started. The thread still has to be joined by StopMeasLoop
    // afterwards.
    loopEnded_.wait(guard, [this] { return !threadActive_.load(); });
}

void OrvDevice::StopMeasLoop()
{
    if (!thread_.joinable()) {
        return;
    }
    {
        // The loop may be replacing status_ in attachUnit.
        std::lock_guard guard(sourceLock_);
        Log::instance().print(0, L"Device %s: StopMeasLoop Begin", statusName());
    }
    // Set before run_ is cleared, because MeasLoop computes run_ anew at the end of a pass and
    // looks at this flag when it does.
    stopRequested_ = true;
    run_ = false;
    restart_ = false;
    // sourceLock_ is free again here. A hook that attaches a unit takes it, and joining while
    // holding it would leave both threads waiting.
    thread_.join();
    Log::instance().print(0, L"Device %s: StopMeasLoop End", statusName());
}

// Only signals the loop and returns without joining it.
bool OrvDevice::terminate(bool drain)
{
    // A stop that comes before the loop has attached its source still ends the run.
    stopRequested_ = true;
    restart_ = false;
    std::lock_guard guard(sourceLock_);
    if (source_ == nullptr) {
        run_ = false;
        return true;
    }
    // The pages repeat their stop on every tick until the loop has ended: the source hears it,
    // and the log tells it, once.
    const bool repeated = sourceStopped_;
    sourceStopped_ = true;
    if (!repeated) {
        Log::instance().print(0, L"Device %s: user termination", statusName());
    }
    // State 2 is the data phase; a lagging loop works off what the source still holds.
    if (drain && status_ != nullptr && status_->getRun().state == k6200::ModuleStatus::RunIdle
        && status_->nonRealTime()) {
        // run_ stays true, so runData goes on until getBlock returns false.
        draining_ = true;
    } else {
        // A repeated stop without drain also comes here and cuts a running drain short.
        run_ = false;
    }
    if (!repeated) {
        source_->stopTransfer();
    }
    return true;
}

// The two flags are used up differently: runData takes clockTick_ when it marks a block, while
// saveDue_ stays until clearSaveFlags.
void OrvDevice::raiseSaveFlags()
{
    saveDue_ = true;
    clockTick_ = true;
}

void OrvDevice::setClockTime(FILETIME time)
{
    // The time isn't atomic; the lock keeps a reader from seeing one that is half written.
    std::lock_guard guard(lock_);
    clockTime_ = time;
}

FILETIME OrvDevice::clockTime() const
{
    std::lock_guard guard(lock_);
    return clockTime_;
}

int OrvDevice::blocksForSeconds(double seconds) const
{
    const auto duration = source_ != nullptr ? static_cast<int64_t>(source_->format().getBlockDuration()) : 0;
    if (duration <= 0) {
        return 0;
    }
    // With blocks of a quarter of a second, 1.1 seconds make 4.4 blocks, which gives 4.
    return static_cast<int>(seconds * kFileTimeTicksPerSecond / static_cast<double>(duration));
}

void OrvDevice::waitStep()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

bool OrvDevice::waitWhileRunning(int steps)
{
    // run_ is tested before each step, so a stop is noticed after one step at the latest.
    for (int i = 0; i < steps && run_; ++i) {
        waitStep();
    }
    return run_;
}

void OrvDevice::MeasLoop()
{
    transferStartedOnce_ = false;
    while (run_) {
        // Called before the null check, so that a subclass can attach its unit in this hook.
        onLoopRound();
        if (source_ == nullptr) {
            Log::instance().print(0, L"Device %s: MeasLoop error null dev", statusName());
            run_ = false;
            break;
        }
        Log::instance().print(0, L"Device %s: MeasLoop BEGIN (%s)", statusName(), source_->name());
        // A replayed record doesn't restart, a simulated source does whatever the setting says,
        // and other sources do so only when remeasuring is on.
        restart_ = !source_->isRecordReplay() && (source_->isSimulated() || loopSettings_.remeasuring);
        draining_ = false;
        passEnd_ = false;
        status_->end();
        // An exception ends the pass, not the program: one that left the thread function would
        // call std::terminate. The disconnect below still follows.
        try {
            runPass();
        } catch (const std::bad_alloc&) {
            status_->setError(ErrorOutOfMemory);
            restart_ = false;
        } catch (...) {
            status_->setError(ErrorOther);
            restart_ = false;
        }
        stream_.release();
        Log::instance().print(0, L"Device %s: Disconnect Begin", statusName());
        source_->stopTransfer();
        source_->disconnect();
        Log::instance().print(0, L"Device %s: Disconnect End", statusName());
        // A pass ended for a new one is followed by it; otherwise a stop asked for while the pass
        // ran wins over the restart the pass decided on.
        if (!passEnd_) {
            // Within a pass a cleared run_ ends just that pass. When getBlock fails with
            // remeasuring on, run_ is false here, becomes true again through restart_, and the
            // next round reconnects.
            run_ = restart_ && !stopRequested_ && !endOfData(*status_);
        }
    }
    onLoopEnd();
    Log::instance().print(0, L"Device %s: MeasLoop END", statusName());
}

void OrvDevice::runPass()
{
    if (!connectSource() || !setupSource()) {
        return;
    }
    status_->setOk();
    beginSettling();
    waitIcpWarmUp();
    if (!startTransfer()) {
        return;
    }
    counterStarted_ = false;
    transferStartedOnce_ = true;
    startTime_ = source_->getStartTime();
    onStreamStart();
    if (!runSettling()) {
        return;
    }
    status_->setIdle();
    // The start time is read again because settling has moved it on. onStreamStart thus runs twice
    // in a pass that reaches its data phase, and overrides have to bear that.
    startTime_ = source_->getStartTime();
    onStreamStart();
    runData();
}

bool OrvDevice::connectSource()
{
    Log::instance().print(0, L"Device %s: connect begin", statusName());
    while (run_) {
        if (source_->connect()) {
            // A unit that has just come back gets time before it is set up.
            if (transferStartedOnce_) {
                waitWhileRunning(ReconnectSteps);
            }
            return run_;
        }
        if (source_->unitMissing()) {
            status_->setNoUnit();
        }
        status_->setError(ErrorConnect);
        // Without restart_ the first failure ends the pass; with it the next try follows after 50
        // steps of 100 ms. terminate clears restart_, which ends the retries too.
        if (!restart_ || !waitWhileRunning(ReconnectSteps)) {
            return false;
        }
    }
    return false;
}

bool OrvDevice::setupSource()
{
    if (!run_) {
        return false;
    }
    Log::instance().print(0, L"Device %s: setup begin", statusName());
    if (!source_->setup()) {
        Log::instance().print(0, L"Device %s: setup ERROR (device setup)", statusName());
        return false;
    }
    const k6200::RecordFormat& format = source_->format();
    std::array<bool, 4> icpCheck {};
    for (int c = 0; c < 4; ++c) {
        // With the supply switch on, only inputs whose sensor is marked as ICP are checked; with
        // it off, all four are.
        icpCheck[c] = icpCheck_ && (!sensorSupplySwitch_ || format.acSensors[c].icp != 0);
    }
    if (!stream_.init(format.frameFormat(), source_->isHeadFirst(), source_->pendingSettings(), status_,
            triggerSettings_, icpCheck)) {
        Log::instance().print(0, L"Device %s: setup ERROR (stream init)", statusName());
        return false;
    }
    onSetup();
    Log::instance().print(0, L"Device %s: setup OK", statusName());
    return run_;
}

void OrvDevice::beginSettling()
{
    const auto block = static_cast<int64_t>(source_->format().getBlockDuration());
    int64_t duration = int64_t(settlingBlocks_) * block;
    // Both extensions count in whole blocks, so the settling ends at a block's end.
    auto toWholeBlocks = [&] {
        // Rounds down to whole blocks. Three blocks of 0.4 s last 1.2 s; a minimum of 2 s raises
        // them to 5 blocks, and a prolongation of 1 s makes 3 s, cut to 7 blocks or 2.8 s. The
        // zero test guards the division when there is no block duration.
        settlingBlocks_ = block > 0 ? static_cast<uint32_t>(duration / block) : 0;
        duration = int64_t(settlingBlocks_) * block;
    };
    const int32_t minimum = minimumSettlingSeconds().load();
    if (minimum > 0) {
        duration = std::max(duration, int64_t(minimum) * kFileTimeTicksPerSecond);
        toWholeBlocks();
    }
    if (unit_->setup.settlingProlongation > 0) {
        duration += int64_t(unit_->setup.settlingProlongation) * kFileTimeTicksPerSecond;
        toWholeBlocks();
    }
    if (source_->supplySwitchedOn()) {
        // The warm-up lengthens only the duration given to the status. It passes in waitIcpWarmUp
        // before the transfer starts, so it adds no settling blocks.
        duration += int64_t(icpWarmUpSeconds_) * kFileTimeTicksPerSecond;
    }
    status_->start(duration);
}

void OrvDevice::waitIcpWarmUp()
{
    if (!source_->supplySwitchedOn()) {
        return;
    }
    for (uint32_t second = 0; second < icpWarmUpSeconds_ && run_; ++second) {
        waitWhileRunning(SecondSteps);
        // Each second waited moves the status on by one second, using up the share that
        // beginSettling added for the warm-up.
        status_->shiftStart(kFileTimeTicksPerSecond);
    }
}

bool OrvDevice::startTransfer()
{
    stream_.resetForTransfer();
    if (!run_) {
        return false;
    }
    Log::instance().print(0, L"Device %s: start transfer begin", statusName());
    // Only the first transfer of a loop replays the settling blocks before a record's position.
    const auto preBlocks = static_cast<int32_t>(transferStartedOnce_ ? 0 : settlingBlocks_);
    if (!source_->startReading(preBlocks)) {
        Log::instance().print(0, L"Device %s: start transfer ERROR", statusName());
        // runPass sets transferStartedOnce_ only after a successful start, so a failed first start
        // leaves the settling blocks to be replayed by the next one.
        return false;
    }
    Log::instance().print(0, L"Device %s: start transfer OK", statusName());
    return run_;
}

bool OrvDevice::runSettling()
{
    Log::instance().print(0, L"Device %s: init loop running", statusName());
    const auto block = static_cast<int64_t>(source_->format().getBlockDuration());
    // One taper spans the whole settling phase instead of starting again in each block: 5 blocks
    // with an N of 1024 give a length of 5120.
    const uint64_t taperLength = uint64_t(settlingBlocks_) * uint64_t(stream_.decoded().N);
    uint64_t taperPosition = 0;
    uint32_t done = 0;
    while (run_ && done < settlingBlocks_) {
        if (!source_->getBlock(chunk_, chunkLength_)) {
            run_ = false;
            break;
        }
        // A chunk needn't match a block: it may complete none or several, so assemble is called
        // until it has no further block to give.
        while (stream_.assemble(chunk_, chunkLength_)) {
            if (!processBlock()) {
                break;
            }
            stream_.applyRisingTaper(taperPosition, taperLength);
            onInitBlock();
            ++done;
            status_->shiftStart(block);
        }
    }
    Log::instance().print(0, L"Device %s: init loop stopped", statusName());
    // False keeps runPass from entering the data phase after a stop or a failure.
    return run_;
}

void OrvDevice::runData()
{
    Log::instance().print(0, L"Device %s: data processing running", statusName());
    while (run_ && !passEnd_) {
        if (!source_->getBlock(chunk_, chunkLength_)) {
            run_ = false;
            break;
        }
        // passEnd_ is tested first, so no further block is assembled once a hook has asked for a
        // new pass.
        while (!passEnd_ && stream_.assemble(chunk_, chunkLength_)) {
            if (!processBlock()) {
                break;
            }
            // The exchange takes the tick, so it marks one block only, at its first trigger value.
            // Without the clock trigger the flag is left as it is.
            if (triggerSettings_.clockTick && clockTick_.exchange(false)) {
                stream_.decoded().trigger[0] = 1;
            }
            onBlock();
            if (draining_) {
                status_->count(static_cast<int32_t>(source_->bufferedBytes()));
            }
        }
    }
    Log::instance().print(0, L"Device %s: data processing stopped", statusName());
}

bool OrvDevice::processBlock()
{
    if (!checkHead()) {
        // restart_ is left alone here, so a bad head ends the pass but a remeasuring run connects
        // again.
        run_ = false;
        return false;
    }
    stream_.processBlock();
    if (loopSettings_.stopIfIcpError && status_->hasIcpError()) {
        // Unlike a bad head, an ICP error clears restart_ as well, so MeasLoop doesn't start over.
        restart_ = false;
        run_ = false;
        return false;
    }
    return true;
}

bool OrvDevice::checkHead()
{
    const bool checkCounter = !source_->loopPlayback && !source_->isRecordReplay();
    // Copied before the call, which is handed expectedCounter_ itself; the log line below needs
    // the earlier value.
    const uint8_t expected = expectedCounter_;
    const int result = stream_.checkHead(checkCounter, expectedCounter_, counterStarted_);
    const uint8_t* head = stream_.block() + stream_.decoder().headOffset();
    const std::wstring& name = statusName();
    switch (result) {
    case HeadValid:
        if (loopSettings_.logDataHeads) {
            Log::instance().printHex(0, head, BlockHead::Size, L"%s: HEAD OK ", name);
        }
        return true;
    case HeadSignatureWrong:
        Log::instance().printHex(0, head, BlockHead::Size, L"%s: HEAD ERROR SIGN ", name);
        break;
    case HeadChecksumWrong:
        Log::instance().printHex(0, head, BlockHead::Size, L"%s: HEAD ERROR CHSUM (%02X calculated, %02X obtained) ",
            name, unsigned(xorChecksum(head, BlockHead::ChecksumOffset)), unsigned(head[BlockHead::ChecksumOffset]));
        break;
    case HeadCounterWrong: {
        const uint8_t obtained = head[BlockHead::CounterOffset];
        // The last number is the distance between the counters, wrapped to one byte: FE expected
        // and 01 obtained give 03.
        Log::instance().printHex(0, head, BlockHead::Size, L"%s: HEAD ERROR NR (%02X expected, %02X obtained, %02X) ",
            name, unsigned(expected), unsigned(obtained), unsigned(static_cast<uint8_t>(obtained - expected)));
        break;
    }
    default:
        Log::instance().printHex(0, head, BlockHead::Size, L"%s: HEAD ERROR UNKNOWN", name);
        break;
    }
    status_->setError(ErrorBlockHead);
    return false;
}

bool OrvDevice::setupAcSignal(
    int32_t sampleRate, const std::array<bool, 4>& acInputs, std::vector<std::wstring>& errors)
{
    // A source has to be attached before this call. The trigger settings are cleared even if the
    // source then refuses, whereas signalSettings_ changes only on success.
    triggerSettings_ = {};
    SignalSettings settings;
    settings.setSampleRate(sampleRate);
    settings.setCodecHighPassOff(false);
    for (int c = 0; c < 4; ++c) {
        settings.setAcChannel(c, acInputs[c]);
        settings.setDcChannel(c, false);
    }
    settings.setSpeedChannel(false);
    if (!source()->setSignalSettings(settings)) {
        errors.push_back(BufferErrorTexts.texts[ProcessorSignalSettings]);
        Log::instance().print(0, L"%s: improper signal settings", status()->name());
        return false;
    }
    signalSettings_ = settings;
    return true;
}
