#pragma once

// Keeps the measuring engine program running: starts it from the "Bin" folder (or adopts the one
// running), watches the heartbeat byte it changes in "R2600_WATCHDOG", asks a silent engine to
// stop through "R2600_STOP_RQ", kills it when it does not, and starts it again. While the engine
// runs it owns the server's engine status and measurement access. When the watchdog itself stops,
// it stops the engine and the installation's OPC server the same way.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/Process.h"
#include "platform/SharedMemoryBlock.h"

namespace r2616 {

class ServerCore;

class EngineWatchdog {
public:
    explicit EngineWatchdog(ServerCore& core);
    // The thread's body: passes until the core asks the watchdog to stop, then the stop sequence.
    void run();

private:
    void pass();
    void startEngine();
    void watchEngine();
    void engineGone();
    void stopSilentEngine(uint32_t elapsedSeconds);
    void createObjects();
    void deleteObjects();
    void requestEngineStop(platform::SharedMemoryBlock& block);
    // Waits for the program to end, then kills it; the log line names each kill.
    void endProgram(const char* name, int checks, int attempts, std::chrono::milliseconds terminatePause,
        const char* terminateLine);

    ServerCore& core_;
    platform::SharedMemoryBlock heartbeat_;
    std::array<uint8_t, 8> lastHeartbeat_ {};
    // Zero while no heartbeat time is known.
    std::chrono::steady_clock::time_point lastChange_ {};
    platform::RunningProcess engine_;
};

// Deletes everything inside the folder, sub-folders with their content; false for an empty path or
// when anything stays, with the first failure in error. A folder that is not there holds nothing.
bool deleteDirectoryContent(const std::filesystem::path& folder, std::error_code& error);

} // namespace r2616
