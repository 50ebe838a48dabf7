/*
 * Flushes each descriptor's file data in turn and folds the results into one.
 */
#include "core/stream/IntervalSync.h"

#include <cerrno>
#include <unistd.h>

namespace k6200 {

bool syncFiles(std::span<const int> descriptors)
{
    bool synced = true;
    for (int descriptor : descriptors) {
        int result = 0;
        do {
            result = ::fdatasync(descriptor);
        } while (result != 0 && errno == EINTR);
        // A failure is remembered while the remaining descriptors still get flushed.
        synced = result == 0 && synced;
    }
    return synced;
}

} // namespace k6200
