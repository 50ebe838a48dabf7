#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <cstdio>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/thread/ILongProcessListener.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"
#include "testing/TracedChild.h"

namespace files_test {

inline std::wstring wide(const std::filesystem::path& path)
{
    return platform::widePath(path);
}

inline void writeFile(const std::filesystem::path& file, size_t size, unsigned char fill = 'x')
{
    testing_support::writeBytes(file, std::vector<unsigned char>(size, fill));
}

// Counts progress reports; onStep may set cancel.
class RecordingListener : public k6200::ILongProcessListener {
public:
    void onProgress() override
    {
        ++reports;
        if (current > largestCurrent) {
            largestCurrent = current.load();
        }
        if (onStep) {
            onStep(*this);
        }
    }

    int reports = 0;
    uint64_t largestCurrent = 0;
    std::function<void(RecordingListener&)> onStep;
};

// The id of a process that has ended.
inline std::string endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return std::to_string(child);
}

// The exchange of two names is refused, as the data disc's file systems refuse it.
inline bool isSwap(const testing_support::TracedCall& call)
{
    return call.number == SYS_renameat2 && (call.args[4] & RENAME_EXCHANGE) != 0;
}

// How a job run in a traced child meets the disc: whether its file system swaps two names in one
// step, and which of its calls (the n-th, from 1, of those that picks) is killed or fails.
struct TracedDisc {
    bool swaps = true;
    int n = 0;
    std::function<bool(const testing_support::TracedCall&)> picks;
    testing_support::TraceStep step = testing_support::TraceStep::Go;
};

struct TracedRun {
    int code = -1; // the work's result, -1 when killed
    bool reached = false; // the n-th call came
    bool renamedBefore = false; // something took target's name before it
};

inline TracedRun runOnDisc(
    const TracedDisc& disc, const std::filesystem::path& target, const std::function<int()>& work)
{
    TracedRun run;
    int count = 0;
    bool renamed = false;
    run.code = testing_support::runTraced(work, [&](const testing_support::TracedCall& call) {
        if (!disc.swaps && isSwap(call)) {
            return testing_support::TraceStep::Fail;
        }
        if (disc.picks && disc.picks(call) && ++count == disc.n) {
            run.reached = true;
            run.renamedBefore = renamed;
            return disc.step;
        }
        renamed = renamed || call.renamedTo() == target.string();
        return testing_support::TraceStep::Go;
    });
    return run;
}

inline bool changesFile(const testing_support::TracedCall& call)
{
    return call.changesFile();
}

inline bool isSync(const testing_support::TracedCall& call)
{
    return call.number == SYS_fsync;
}

} // namespace files_test
