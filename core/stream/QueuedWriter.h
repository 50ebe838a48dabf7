#pragma once

// Keeps a long stream of writes away from the thread that keeps pace with a measuring unit: that
// thread hands each piece over into a queue allocated up front and goes on, while a thread of the
// writer's own writes the pieces in the order they came, syncs the files every streamSyncInterval
// and once more at the end. Where a file system holds a file's writes while it flushes the file,
// as FUSE does, only the writer's thread waits for it.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "core/stream/IntervalSync.h"

namespace k6200 {

class QueuedWriter {
public:
    // Writes one piece on the writer's thread: 0, or the code of the failure, after which the
    // pieces still queued are not written (the stream would have a gap) but dropped as failed.
    using Write = std::function<int32_t(std::span<const uint8_t> piece)>;

    QueuedWriter();
    // Writes what is queued and ends, without a last sync.
    ~QueuedWriter();
    QueuedWriter(const QueuedWriter&) = delete;
    QueuedWriter& operator=(const QueuedWriter&) = delete;

    // Allocates a queue of capacity bytes and starts the writer's thread, which syncs the files
    // behind the descriptors every streamSyncInterval while it has written to them; they stay
    // open until stop or finish. An earlier start's writing ends first. False when the queue or
    // the thread cannot be had.
    bool start(size_t capacity, std::vector<int> descriptors, Write write);
    bool running() const { return thread_ != nullptr; }
    // Queue bytes that take pieces pieces of pieceBytes each, wherever the queue wraps.
    static size_t capacityFor(size_t pieces, size_t pieceBytes);
    // The largest piece the queue takes.
    size_t largestPiece() const;

    // Hands over one piece, the parts one after the other, without waiting: false, with nothing
    // handed over, when the queue has no room for it or the writer has failed. One thread hands
    // over at a time.
    bool put(std::initializer_list<std::span<const uint8_t>> parts);
    // The same, waiting for room: false only when the writer has failed or the piece is larger
    // than the queue can ever take.
    bool putWaiting(std::initializer_list<std::span<const uint8_t>> parts);

    struct Ending {
        // The code of the first write or sync that failed, 0 when none did.
        int32_t error = 0;
        // Every sync since start succeeded: what was written is on the disc.
        bool synced = true;
    };
    // Writes what is queued, syncs the files once more on the caller's thread (also after a
    // failed write: what was written before it is whole) and ends. An interval's sync under way
    // ends with the file it is syncing: the last sync covers the others. Nothing started: no error.
    Ending finish();
    // Writes what is queued and ends without a last sync, waiting for a sync under way.
    void stop();
    // The code of the first write or sync that failed since start, 0 while none did; asked
    // without waiting.
    int32_t error() const;

private:
    struct Thread;
    std::unique_ptr<Thread> thread_;
};

} // namespace k6200
