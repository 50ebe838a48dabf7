/*
 * Runs a loop of passes on the watchdog's thread. A pass without an engine adopts a running one or
 * starts it, and then either watches its heartbeat or cleans up after it has gone. Every way of
 * losing the engine ends in engine_.release(), which makes the next pass look for it again. The
 * status and data server objects in the core are created, refreshed and deleted under
 * objectsMutex. Once a stop is requested, the loop ends and the programs are shut down in a fixed
 * order.
 */
#include "server/engine/EngineWatchdog.h"

#include "server/core/ServerCore.h"
#include "server/log/ServerLog.h"

namespace r2616 {

EngineWatchdog::EngineWatchdog(ServerCore& core)
    : core_(core)
    , heartbeat_(watchdogBlockId)
{
}

void EngineWatchdog::run()
{
    logPrint("WD : Init");
    while (!core_.watchdogStopRequested()) {
        pass();
        core_.watchdogPause(core_.timing().passPause);
    }
    logPrint("WD : Stop WD");
    // The objects go first, so none of them is left in the core while the programs behind them are
    // being ended.
    deleteObjects();
    platform::SharedMemoryBlock stopRequest(stopRequestBlockId);
    requestEngineStop(stopRequest);
    logPrint("WD : Stopping OPC");
    endProgram(opcProgramName, core_.timing().opcStopChecks, core_.timing().opcTerminateAttempts, {},
        "WD : Terminating OPC");
    logPrint("WD : Stopping R2600");
    endProgram(engineProgramName, core_.timing().engineStopChecks, core_.timing().engineTerminateAttempts, {},
        "WD : Terminating R2600");
    // The request stays up until both programs have been dealt with.
    stopRequest.reset();
    engine_.release();
    logPrint("WD : Closed");
    core_.watchdogEnded();
}

void EngineWatchdog::pass()
{
    if (!engine_.holds()) {
        if (engine_.find(engineProgramName)) {
            // Adopted: its time-out counts from the first heartbeat read.
            lastChange_ = {};
            createObjects();
        } else {
            startEngine();
        }
    }
    // A stop can arrive during the pauses in startEngine; run then does the shutdown.
    if (core_.watchdogStopRequested()) {
        return;
    }
    // A failed start also lands in engineGone, so the next pass tries again.
    if (engine_.isRunning()) {
        watchEngine();
    } else {
        engineGone();
    }
}

void EngineWatchdog::startEngine()
{
    const std::string program = core_.paths().engineProgram.string();
    logPrint("WD : Running %s (%s) ...", engineProgramName, program);
    // A true result means the wait is to be given up, and nothing has been started yet.
    if (core_.watchdogPause(core_.timing().startPause)) {
        return;
    }
    if (!engine_.start({ program })) {
        logPrint("WD : Failed to start %s? ", engineProgramName);
        return;
    }
    logPrint("WD : %s started...", engineProgramName);
    core_.watchdogPause(core_.timing().afterStartPause);
    // Counted from after the pause, so a new engine has the whole time-out for its first beat.
    lastChange_ = std::chrono::steady_clock::now();
    createObjects();
}

// Creates only what is missing, so it can be called on every pass without losing existing objects.
void EngineWatchdog::createObjects()
{
    std::lock_guard lock(core_.objectsMutex);
    if (!core_.status) {
        core_.status = std::make_unique<EngineStatus>();
    }
    if (!core_.dataServer) {
        core_.dataServer = std::make_unique<CR26DataServer>(core_.paths().scriptFile);
    }
}

void EngineWatchdog::deleteObjects()
{
    std::lock_guard lock(core_.objectsMutex);
    core_.status.reset();
    core_.dataServer.reset();
}

void EngineWatchdog::watchEngine()
{
    createObjects();
    {
        std::lock_guard lock(core_.objectsMutex);
        core_.status->refresh();
    }
    std::array<uint8_t, 8> beat = lastHeartbeat_;
    // A pass that cannot read the block leaves lastChange_ alone and does not check the time-out.
    if (!heartbeat_.readFixed(beat.data(), static_cast<int32_t>(beat.size()))) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // Only the first byte counts, and any difference is a beat, including the wrap from 255 to 0.
    if (beat[0] != lastHeartbeat_[0]) {
        lastHeartbeat_ = beat;
        lastChange_ = now;
    } else if (lastChange_ == std::chrono::steady_clock::time_point {}) {
        lastChange_ = now;
    } else {
        const auto elapsed = static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::seconds>(now - lastChange_).count());
        // Whole seconds are compared: with a time-out of 10, a silence of 10.9 s counts as 10 and
        // passes, while 11 s stops the engine.
        if (elapsed > core_.timing().heartbeatTimeoutSeconds) {
            stopSilentEngine(elapsed);
        }
    }
}

void EngineWatchdog::engineGone()
{
    logPrint("WD : %s not running...", engineProgramName);
    core_.watchdogPause(core_.timing().passPause);
    // Without the release, holds() could keep the next pass from starting a new engine.
    engine_.release();
    deleteObjects();
}

void EngineWatchdog::requestEngineStop(platform::SharedMemoryBlock& block)
{
    if (block.create(4)) {
        block.writeInt(1);
    }
    logPrint("WD : Sending stop signal");
}

void EngineWatchdog::stopSilentEngine(uint32_t elapsedSeconds)
{
    logPrint("WD : %s not responding (%d s)?", engineProgramName, elapsedSeconds);
    lastChange_ = std::chrono::steady_clock::now();
    platform::SharedMemoryBlock stopRequest(stopRequestBlockId);
    if (stopRequest.create(4)) {
        stopRequest.writeInt(1);
    }
    logPrint("WD : Stopping R2600");
    endProgram(engineProgramName, core_.timing().silentStopChecks, core_.timing().silentTerminateAttempts,
        core_.timing().checkPause, "WD : Terminating R2600");
    logPrint("WD : R2600 stopped");
    engine_.release();
    // Let go of only after the program has been ended, and before the next pass can start it
    // again.
    stopRequest.reset();
}

// Looks the program up by name before each wait and each kill, so both loops end as soon as it is
// gone. The first waits at most checks times checkPause: 5 checks of 200 ms give it one second.
// With no checks the kills begin at once.
void EngineWatchdog::endProgram(const char* name, int checks, int attempts, std::chrono::milliseconds terminatePause,
    const char* terminateLine)
{
    platform::RunningProcess program;
    for (int check = 0; check < checks && program.find(name); ++check) {
        std::this_thread::sleep_for(core_.timing().checkPause);
    }
    for (int attempt = 0; attempt < attempts && program.find(name); ++attempt) {
        std::this_thread::sleep_for(terminatePause);
        logPrint(terminateLine);
        program.terminate();
    }
}

bool deleteDirectoryContent(const std::filesystem::path& folder, std::error_code& error)
{
    error.clear();
    if (folder.empty()) {
        error = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    std::error_code listError;
    std::filesystem::directory_iterator entries(folder, listError);
    if (listError == std::errc::no_such_file_or_directory) {
        return true;
    }
    for (; !listError && entries != std::filesystem::directory_iterator(); entries.increment(listError)) {
        // Kept apart from listError, which the loop condition tests: one entry that cannot be
        // removed does not keep the others from being deleted.
        std::error_code removeError;
        // Links are removed themselves, never followed out of the folder.
        std::filesystem::remove_all(entries->path(), removeError);
        if (removeError && !error) {
            error = removeError;
        }
    }
    // A broken listing is reported only when no removal failed before it.
    if (listError && !error) {
        error = listError;
    }
    return !error;
}

} // namespace r2616
