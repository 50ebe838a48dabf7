#pragma once

// Stops a piece of work the way kill -9 does, at each point where it changes a file in turn, so a
// test can check what every such crash leaves behind.

#include <functional>

namespace testing_support {

// Runs work in a forked child process and kills it (SIGKILL) as it enters its n-th system call
// that changes a file (a write, a truncation, a rename, a removal, or an open that creates or
// truncates), before that call takes effect; n counts from 1. True when the child was killed
// there, false when the work ended before its n-th change. The child is a copy of the calling
// thread only: work must not need the process's other threads.
bool runKilledAtFileChange(int n, const std::function<void()>& work);

} // namespace testing_support
