#pragma once

// Named pipes in the place of files, for tests that a reader refuses them at once: an open of a
// pipe for reading waits until something opens it for writing, so a reader that waits there would
// hang its test for ever.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "testing/WaitUntil.h"

namespace testing_support {

// Replaces the file (when there is one) with a named pipe.
void makePipeInPlaceOf(const std::filesystem::path& file);

// Runs work on a thread of its own and waits up to bound for it to end. Work still running then
// waits on one of the pipes: they are opened from their other ends until it ends, so the test goes
// on and fails rather than hangs (and ends the test program, should even that not free the work).
// True when the work ended within the bound, else a test failure.
bool endsWithoutWaitingOnPipes(const std::function<void()>& work, const std::vector<std::filesystem::path>& pipes,
    std::chrono::milliseconds bound = kGenerousWait);

// The same for work that must run on the test's own thread (that of the windows): while it lives,
// a watchdog opens the pipes from their other ends once the bound has passed, so that work waiting
// on one goes on and the test fails rather than hangs.
class PipeWatchdog {
public:
    explicit PipeWatchdog(std::vector<std::filesystem::path> pipes, std::chrono::milliseconds bound = kGenerousWait);
    ~PipeWatchdog();
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

    // Whether the bound passed before the end, a test failure then.
    bool fired() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace testing_support
