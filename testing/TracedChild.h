#pragma once

// Runs a piece of work in a forked child process whose system calls this process watches as they
// begin, before they take effect: a test can stop the work there, change the files it works on,
// or note what it did. Only the calling thread is copied into the child and traced; threads the
// work starts run untraced.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>

namespace testing_support {

// A system call the child is entering.
struct TracedCall {
    pid_t child = 0;
    int64_t number = 0;
    std::array<uint64_t, 6> args {};

    // The path that argument i points to in the child's memory.
    std::string pathArgument(int i) const;
    // The file the descriptor in argument i stands for ("/proc/<child>/fd/<n>").
    std::string descriptorPath(int i) const;
    // The new name of a rename; empty for any other call.
    std::string renamedTo() const;
    // Whether the call changes a file: a write into a regular file, a truncation, a rename, a
    // removal, a new folder, or an open that creates or truncates.
    bool changesFile() const;
};

enum class TraceStep { Go, Kill, Fail };

// Calls onCall for each system call the child's thread enters; Kill ends the child there with
// SIGKILL, Fail skips the call and has it fail with EIO (a read error, a disc that gives up).
// Returns what work returned as the child's exit code, -1 when the child was killed or
// did not end normally.
int runTraced(const std::function<int()>& work, const std::function<TraceStep(const TracedCall&)>& onCall);

} // namespace testing_support
