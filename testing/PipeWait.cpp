/*
 * Frees work that is stuck opening a named pipe by briefly opening the pipe from its other ends,
 * again and again until the work ends. endsWithoutWaitingOnPipes does this from the calling thread
 * while the work runs on a worker; PipeWatchdog does it from a watcher thread while the work stays
 * on the caller's.
 */
#include "testing/PipeWait.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

void makePipeInPlaceOf(const std::filesystem::path& file)
{
    // mkfifo fails on a name that exists, so the file goes first; removing a missing one is no
    // error.
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
}

namespace {

// A reader waiting in its open goes on when a writer comes, and the other way round.
void openOtherEnds(const std::vector<std::filesystem::path>& pipes)
{
    for (const std::filesystem::path& pipe : pipes) {
        for (int flags : { O_WRONLY, O_RDONLY }) {
            // O_NONBLOCK keeps this open from hanging itself: for writing it fails at once when no
            // reader is there, which is why a negative descriptor is simply passed over.
            const int fd = ::open(pipe.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
}

} // namespace

bool endsWithoutWaitingOnPipes(
    const std::function<void()>& work, const std::vector<std::filesystem::path>& pipes, std::chrono::milliseconds bound)
{
    std::packaged_task<void()> task(work);
    std::future<void> ended = task.get_future();
    std::thread worker(std::move(task));
    const bool inTime = ended.wait_for(bound) == std::future_status::ready;
    if (!inTime) {
        ADD_FAILURE() << "still running after " << bound.count() << " ms: it waits on a pipe";
        // The work gets the bound a second time to come free: with 1000 ms the failure is added
        // after 1 s and the program ends after about 2 s. The pipes are opened anew every 10 ms,
        // as the work may go on to wait on the next one.
        const auto giveUp = std::chrono::steady_clock::now() + bound;
        while (ended.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            if (std::chrono::steady_clock::now() > giveUp) {
                std::fprintf(stderr, "the work waits on, the pipes opened from their other ends\n");
                // A stuck thread cannot be joined, so the program ends without running
                // destructors.
                std::_Exit(1);
            }
            openOtherEnds(pipes);
        }
    }
    worker.join();
    // Rethrows here what the work threw, after the join, because destroying a joinable thread
    // would terminate the program.
    ended.get();
    return inTime;
}

// Shared by the owner and the watcher thread, which holds a bare pointer to it. lock guards done;
// fired is atomic because fired() reads it without the lock.
struct PipeWatchdog::State {
    std::vector<std::filesystem::path> pipes;
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    std::atomic<bool> fired = false;
    std::thread watcher;
};

PipeWatchdog::PipeWatchdog(std::vector<std::filesystem::path> pipes, std::chrono::milliseconds bound)
    : state_(std::make_unique<State>())
{
    state_->pipes = std::move(pipes);
    state_->watcher = std::thread([state = state_.get(), bound] {
        std::unique_lock guard(state->lock);
        // True means done was set within the bound; false means the bound passed first.
        if (state->ended.wait_for(guard, bound, [state] { return state->done; })) {
            return;
        }
        state->fired = true;
        while (!state->ended.wait_for(guard, std::chrono::milliseconds(10), [state] { return state->done; })) {
            openOtherEnds(state->pipes);
        }
    });
}

PipeWatchdog::~PipeWatchdog()
{
    {
        // done changes under the lock so that the watcher cannot miss the wake-up between testing
        // it and going to sleep. The join has to come before state_ is freed.
        std::lock_guard guard(state_->lock);
        state_->done = true;
    }
    state_->ended.notify_all();
    state_->watcher.join();
}

bool PipeWatchdog::fired() const
{
    // The failure is added here on the caller's thread and not by the watcher, so a test has to
    // ask, and each call after a firing adds one.
    if (state_->fired) {
        ADD_FAILURE() << "the work waited on a pipe past the bound";
    }
    return state_->fired;
}

} // namespace testing_support
