#include "core/stream/QueuedWriter.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "core/stream/InterfaceError.h"

namespace k6200 {

namespace {

// A piece in the queue: its length, then its bytes, padded so the next length stays aligned.
constexpr size_t lengthBytes = sizeof(uint32_t);
constexpr size_t alignment = 8;
// In place of a length: the rest up to the queue's end is unused, the next piece is at its start.
constexpr uint32_t wrapMark = UINT32_MAX;

size_t slotBytes(size_t pieceBytes)
{
    return (lengthBytes + pieceBytes + alignment - 1) / alignment * alignment;
}

} // namespace

struct QueuedWriter::Thread {
    Thread(size_t size, std::vector<int>&& descriptors, Write&& write)
        : owned(new uint8_t[size])
        , bytes(owned.get(), size)
        , files(std::move(descriptors))
        , writePiece(std::move(write))
    {
    }

    ~Thread() { end(); }

    void fail(int32_t code)
    {
        int32_t none = InterfaceError::NoError;
        failure.compare_exchange_strong(none, code);
    }

    void sync(std::span<const int> which)
    {
        if (!syncFiles(which)) {
            syncFailed = true;
            fail(InterfaceError::Write);
        }
    }

    // The interval's sync, a file at a time: where the file system serves one sync at a time, each
    // can take seconds, and once the end's sync is asked for it covers the files not yet synced.
    void syncAtInterval()
    {
        for (const int& file : files) {
            if (lastSyncFollows) {
                return;
            }
            sync({ &file, 1 });
        }
    }

    size_t largestPiece() const { return bytes.size() / 2 - lengthBytes; }

    // Where a piece of pieceBytes goes and how much of the queue it takes; false without room.
    // Under the lock.
    bool room(size_t pieceBytes, size_t& at, size_t& taken)
    {
        if (used == 0) {
            // Back to the start: a queue that keeps up uses only the memory of its first pieces.
            readAt = 0;
            writeAt = 0;
        }
        const size_t slot = slotBytes(pieceBytes);
        at = writeAt;
        taken = slot;
        if (bytes.size() - writeAt < slot) {
            at = 0;
            taken += bytes.size() - writeAt;
        }
        return used + taken <= bytes.size();
    }

    // Copies the piece into the queue at at (free to the producer) and publishes it.
    void place(std::initializer_list<std::span<const uint8_t>> parts, size_t pieceBytes, size_t at, size_t taken)
    {
        if (at != writeAt) {
            const uint32_t mark = wrapMark;
            std::memcpy(bytes.data() + writeAt, &mark, lengthBytes);
        }
        const auto length = static_cast<uint32_t>(pieceBytes);
        std::memcpy(bytes.data() + at, &length, lengthBytes);
        size_t to = at + lengthBytes;
        for (const auto& part : parts) {
            if (!part.empty()) {
                std::memcpy(bytes.data() + to, part.data(), part.size());
                to += part.size();
            }
        }
        {
            std::lock_guard lock(mutex);
            writeAt = (at + slotBytes(pieceBytes)) % bytes.size();
            used += taken;
        }
        wake.notify_all();
    }

    void run()
    {
        auto firstUnsynced = std::chrono::steady_clock::now();
        bool written = false;
        std::unique_lock lock(mutex);
        for (;;) {
            const auto pending = [&] { return used > 0 || ending; };
            if (written) {
                wake.wait_until(lock, firstUnsynced + streamSyncInterval, pending);
            } else {
                wake.wait(lock, pending);
            }
            if (used == 0 && ending) {
                return;
            }
            // Once the end is asked for, the last sync follows the queue: none in between.
            if (written && !ending && std::chrono::steady_clock::now() >= firstUnsynced + streamSyncInterval) {
                lock.unlock();
                syncAtInterval();
                written = false;
                lock.lock();
                continue;
            }
            if (used == 0) {
                continue;
            }
            size_t at = readAt;
            uint32_t length = 0;
            std::memcpy(&length, bytes.data() + at, lengthBytes);
            size_t taken = 0;
            if (length == wrapMark) {
                taken = bytes.size() - at;
                at = 0;
                std::memcpy(&length, bytes.data(), lengthBytes);
            }
            taken += slotBytes(length);
            lock.unlock();
            if (failure == InterfaceError::NoError) {
                if (!written) {
                    firstUnsynced = std::chrono::steady_clock::now();
                    written = true;
                }
                const int32_t code = writePiece({ bytes.data() + at + lengthBytes, length });
                if (code != InterfaceError::NoError) {
                    fail(code);
                }
            }
            lock.lock();
            readAt = (at + slotBytes(length)) % bytes.size();
            used -= taken;
            wake.notify_all();
        }
    }

    // Hands a piece over, waiting for room when asked to; see QueuedWriter::put.
    bool hand(std::initializer_list<std::span<const uint8_t>> parts, bool waitForRoom)
    {
        size_t pieceBytes = 0;
        for (const auto& part : parts) {
            pieceBytes += part.size();
        }
        if (pieceBytes > largestPiece()) {
            return false;
        }
        size_t at = 0;
        size_t taken = 0;
        {
            std::unique_lock lock(mutex);
            const auto ready = [&] { return failure != InterfaceError::NoError || room(pieceBytes, at, taken); };
            if (waitForRoom) {
                wake.wait(lock, ready);
            }
            if (failure != InterfaceError::NoError || !room(pieceBytes, at, taken)) {
                return false;
            }
        }
        place(parts, pieceBytes, at, taken);
        return true;
    }

    // Has the thread write what is queued and end.
    void end()
    {
        {
            std::lock_guard lock(mutex);
            ending = true;
        }
        wake.notify_all();
        if (thread.joinable()) {
            thread.join();
        }
    }

    const std::unique_ptr<uint8_t[]> owned;
    const std::span<uint8_t> bytes;
    const std::vector<int> files;
    const Write writePiece;
    std::atomic<int32_t> failure { InterfaceError::NoError };
    std::atomic<bool> syncFailed { false };
    std::atomic<bool> lastSyncFollows { false };
    std::mutex mutex;
    std::condition_variable wake;
    // Guarded by mutex: the queue's bytes from readAt on, used of them, belong to the writer's
    // thread; the rest to the thread that hands over.
    size_t readAt = 0;
    size_t writeAt = 0;
    size_t used = 0;
    bool ending = false;
    std::thread thread;
};

QueuedWriter::QueuedWriter() = default;

QueuedWriter::~QueuedWriter() = default;

bool QueuedWriter::start(size_t capacity, std::vector<int> descriptors, Write write)
{
    stop();
    try {
        // Left as the allocator gives it: memory the pieces never reach is never taken.
        const size_t size = std::max<size_t>((capacity + 2 * alignment - 1) / (2 * alignment) * 2 * alignment, 4 * alignment);
        thread_ = std::make_unique<Thread>(size, std::move(descriptors), std::move(write));
        thread_->thread = std::thread([thread = thread_.get()] { thread->run(); });
    } catch (const std::bad_alloc&) {
        thread_.reset();
        return false;
    } catch (const std::system_error&) {
        thread_.reset();
        return false;
    }
    return true;
}

size_t QueuedWriter::capacityFor(size_t pieces, size_t pieceBytes)
{
    // One more for what the queue's end leaves unused where it wraps.
    return (std::max<size_t>(pieces, 1) + 1) * slotBytes(pieceBytes);
}

size_t QueuedWriter::largestPiece() const
{
    return thread_ ? thread_->largestPiece() : 0;
}

bool QueuedWriter::put(std::initializer_list<std::span<const uint8_t>> parts)
{
    return thread_ && thread_->hand(parts, false);
}

bool QueuedWriter::putWaiting(std::initializer_list<std::span<const uint8_t>> parts)
{
    return thread_ && thread_->hand(parts, true);
}

QueuedWriter::Ending QueuedWriter::finish()
{
    if (!thread_) {
        return {};
    }
    const std::unique_ptr<Thread> thread = std::move(thread_);
    thread->lastSyncFollows = true;
    thread->end();
    thread->sync(thread->files);
    return { thread->failure, !thread->syncFailed };
}

void QueuedWriter::stop()
{
    thread_.reset();
}

int32_t QueuedWriter::error() const
{
    return thread_ ? thread_->failure.load() : InterfaceError::NoError;
}

} // namespace k6200
