#pragma once

// A second process for tests of what processes share: the body runs in a forked child, the two
// sides step each other on with single bytes over pipes, and the child's exit code is 0 when every
// check it made held. The child only runs the body and exits; it never returns into the test.

#include <chrono>
#include <functional>

#include <sys/types.h>

namespace testing_support {

class ChildProcess {
public:
    using Body = std::function<bool(ChildProcess&)>;

    explicit ChildProcess(const Body& body);
    // Kills a child that is still running.
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // One word to the other side.
    void signal();
    // Waits for a word; false when the other side ended instead.
    bool await();
    // Whether a word arrives within the wait. A silent pipe proves nothing about a slow peer, so
    // tests use this only to catch a word that must not come.
    bool hasWord(std::chrono::milliseconds wait);
    // The child's exit code; -1 when it did not exit normally.
    int join();
    void killHard();

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int in_ = -1;
    int out_ = -1;
};

} // namespace testing_support
