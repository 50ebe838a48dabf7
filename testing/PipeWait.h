#pragma once

// Named pipes in the place of files, for tests that a reader refuses them at once: an open of a
// pipe for reading waits until something opens it for writing, so a reader that waits there would
// hang its test for ever.

#include <chrono>
#include <filesystem>
#include <functional>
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

} // namespace testing_support
