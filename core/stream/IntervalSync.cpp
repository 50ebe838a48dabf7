#include "core/stream/IntervalSync.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace k6200 {

bool syncFiles(const std::vector<int>& descriptors)
{
    bool synced = true;
    for (int descriptor : descriptors) {
        int result = 0;
        do {
            result = ::fdatasync(descriptor);
        } while (result != 0 && errno == EINTR);
        synced = result == 0 && synced;
    }
    return synced;
}

struct IntervalSync::Worker {
    explicit Worker(std::vector<int> descriptors)
        : files(std::move(descriptors))
    {
        try {
            thread = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            // Without its thread nothing would be synced until the end: the writer must know.
            failed = true;
        }
    }

    ~Worker() { halt(); }

    // Ends the thread after the sync it may be doing.
    void halt()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        if (thread.joinable()) {
            thread.join();
        }
    }

    void run()
    {
        std::unique_lock lock(mutex);
        while (!wake.wait_for(lock, streamSyncInterval, [this] { return stopping; })) {
            lock.unlock();
            if (!syncFiles(files)) {
                failed = true;
            }
            lock.lock();
        }
    }

    const std::vector<int> files;
    std::atomic<bool> failed { false };
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};

IntervalSync::IntervalSync() = default;

IntervalSync::~IntervalSync() = default;

void IntervalSync::start(std::vector<int> descriptors)
{
    stop();
    worker_ = std::make_unique<Worker>(std::move(descriptors));
}

bool IntervalSync::finish()
{
    if (!worker_) {
        return true;
    }
    const std::unique_ptr<Worker> worker = std::move(worker_);
    worker->halt();
    return syncFiles(worker->files) && !worker->failed;
}

void IntervalSync::stop()
{
    worker_.reset();
}

bool IntervalSync::failed() const
{
    return worker_ && worker_->failed;
}

} // namespace k6200
