#include "testing/PipeWait.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

void makePipeInPlaceOf(const std::filesystem::path& file)
{
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
}

bool endsWithoutWaitingOnPipes(
    const std::function<void()>& work, const std::vector<std::filesystem::path>& pipes, std::chrono::milliseconds bound)
{
    std::packaged_task<void()> task(work);
    std::future<void> ended = task.get_future();
    std::thread worker(std::move(task));
    const bool inTime = ended.wait_for(bound) == std::future_status::ready;
    if (!inTime) {
        ADD_FAILURE() << "still running after " << bound.count() << " ms: it waits on a pipe";
        const auto giveUp = std::chrono::steady_clock::now() + bound;
        while (ended.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            if (std::chrono::steady_clock::now() > giveUp) {
                std::fprintf(stderr, "the work waits on, the pipes opened from their other ends\n");
                std::_Exit(1);
            }
            // A reader waiting in its open goes on when a writer comes, and the other way round.
            for (const std::filesystem::path& pipe : pipes) {
                for (int flags : { O_WRONLY, O_RDONLY }) {
                    const int fd = ::open(pipe.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0) {
                        ::close(fd);
                    }
                }
            }
        }
    }
    worker.join();
    ended.get();
    return inTime;
}

} // namespace testing_support
