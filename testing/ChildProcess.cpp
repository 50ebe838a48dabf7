/*
 * Forks a child in the constructor and links both sides with two pipes, one per direction, so each
 * side reads from in_ and writes to out_ through the same methods. The parent ends with join() or
 * killHard(), or leaves killing and reaping to the destructor.
 */
#include "testing/ChildProcess.h"

#include <utility>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace testing_support {

ChildProcess::ChildProcess(const Body& body)
{
    int toChild[2];
    int toParent[2];
    if (pipe(toChild) != 0 || pipe(toParent) != 0) {
        ADD_FAILURE() << "pipe";
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        ::close(toChild[1]);
        ::close(toParent[0]);
        in_ = toChild[0];
        out_ = toParent[1];
        // _exit skips the exit handlers and stream buffers inherited from the test process, which
        // would otherwise run or be written twice.
        _exit(body(*this) ? 0 : 1);
    }
    ::close(toChild[0]);
    ::close(toParent[1]);
    in_ = toParent[0];
    out_ = toChild[1];
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1))
    , reaped_(other.reaped_)
    , in_(std::exchange(other.in_, -1))
    , out_(std::exchange(other.out_, -1))
{
}

ChildProcess::~ChildProcess()
{
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (in_ >= 0) {
        ::close(in_);
    }
    if (out_ >= 0) {
        ::close(out_);
    }
}

void ChildProcess::signal() { EXPECT_EQ(::write(out_, "x", 1), 1); }

bool ChildProcess::await()
{
    char byte = 0;
    // read returns 0 once all writing ends are closed, which is why each side closes the ends it
    // does not use.
    return ::read(in_, &byte, 1) == 1;
}

bool ChildProcess::hasWord(std::chrono::milliseconds wait)
{
    pollfd entry { in_, POLLIN, 0 };
    return poll(&entry, 1, static_cast<int>(wait.count())) == 1;
}

int ChildProcess::join()
{
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::killHard()
{
    kill(pid_, SIGKILL);
    join();
}

} // namespace testing_support
