#pragma once

// Keeps a long stream of writes on the disc while the thread that writes it keeps pace with a
// measuring unit: a thread of its own syncs the open files at intervals, so a power cut costs no
// more than the last interval of the stream. The writer goes on meanwhile only where the file
// system lets writes in while it flushes the file; under FUSE it waits, which QueuedWriter avoids.

#include <chrono>
#include <memory>
#include <vector>

namespace k6200 {

// How much of a recording or of continuous saving a power cut may cost at most: what was written
// in this time before it and while the disc took in the last sync, and of a recording also the
// blocks still in its writer's queue (QueuedWriter). The record's files, their order and their
// bytes are the same as when the measuring thread wrote them itself.
inline constexpr std::chrono::seconds streamSyncInterval { 2 };

// Syncs the files behind the descriptors, each even when one fails: true when all are on the disc.
bool syncFiles(const std::vector<int>& descriptors);

class IntervalSync {
public:
    IntervalSync();
    // Ends the syncing without a last sync.
    ~IntervalSync();
    IntervalSync(const IntervalSync&) = delete;
    IntervalSync& operator=(const IntervalSync&) = delete;

    // Syncs the files behind the descriptors every streamSyncInterval from now on, until finish or
    // stop; they stay open until then. An earlier start's syncing ends first, without a last sync.
    void start(std::vector<int> descriptors);
    // Syncs the files once more, on the caller's thread, and ends the syncing: true when this sync
    // and every one since start put them on the disc (and when nothing was being synced).
    bool finish();
    // Ends the syncing without a last sync, waiting for one under way.
    void stop();
    // A sync since start failed: what was written may not be on the disc. The writer asks it
    // without waiting.
    bool failed() const;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

} // namespace k6200
