#pragma once

// How often a long stream of writes (a recording, continuous saving) is synced while it is
// written, so that a power cut costs no more than the last interval of the stream. QueuedWriter
// writes and syncs such streams away from the thread that keeps pace with a measuring unit.

#include <chrono>
#include <span>

namespace k6200 {

// How much of a recording or of continuous saving a power cut may cost at most: what was written
// in this time before it and while the disc took in the last sync, and also the blocks or result
// records still in the writer's queue (QueuedWriter). The files, their order and their bytes are
// the same as when the measuring thread wrote them itself.
inline constexpr std::chrono::seconds streamSyncInterval { 2 };

// Syncs the files behind the descriptors, each even when one fails: true when all are on the disc.
bool syncFiles(std::span<const int> descriptors);

} // namespace k6200
