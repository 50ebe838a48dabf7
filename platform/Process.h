#pragma once

// Processes of this machine as /proc shows them. A process is identified by its pid together with
// its start time, executable and owner, so that a pid the system has given to another process
// since, or another user's process of the same name, is never taken for it. Only processes of the
// calling user are found.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace platform {

struct ProcessIdentity {
    pid_t pid = 0;
    uint64_t startTime = 0; // clock ticks after boot, from /proc/<pid>/stat
    std::filesystem::path executable;
    uid_t owner = 0;

    bool operator==(const ProcessIdentity&) const = default;
};

// The identity of a live process (zombies do not count), or nothing.
std::optional<ProcessIdentity> processIdentity(pid_t pid);
// The start time of a live process (zombies do not count), in clock ticks after boot, also of
// another user's process; nothing when there is none.
std::optional<uint64_t> processStartTime(pid_t pid);

// The first live process of this user whose executable's file name equals the name, without regard
// to letter case.
std::optional<ProcessIdentity> findProcessByName(std::string_view executableName);

// Whether the very process still runs. Reaps it first when it is a child of ours that has ended.
bool isRunning(const ProcessIdentity& process);

// Kills the very process (SIGKILL): it is checked to be the one identified and then signalled through
// a descriptor of its own, so the pid cannot change hands in between. False when it is gone or may
// not be signalled.
bool terminate(const ProcessIdentity& process);

// Starts the program with the arguments (command[0] is the program's path; no shell, no PATH
// search), its standard input from /dev/null. The child's identity, or nothing.
std::optional<ProcessIdentity> spawnProgram(const std::vector<std::string>& command);

// Waits for a child of ours to end: true when it ended within the time (it is then reaped).
bool waitForChild(pid_t child, std::chrono::milliseconds timeout);

// A holder of one process, as the watchdog keeps the engine it watches.
class RunningProcess {
public:
    // Drops the process held, then holds the process found by name; true when one was found.
    bool find(std::string_view executableName);
    // Drops the process held, then starts and holds the program.
    bool start(const std::vector<std::string>& command);
    bool isRunning() const;
    bool terminate() const;
    void release() { process_.reset(); }
    bool holds() const { return process_.has_value(); }
    const std::optional<ProcessIdentity>& process() const { return process_; }

private:
    std::optional<ProcessIdentity> process_;
};

} // namespace platform
