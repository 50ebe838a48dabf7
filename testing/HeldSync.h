#pragma once

// Syncs of this process's files (fdatasync, as the stream writers sync) that hold every write into
// a regular file while they last, as a file system under FUSE holds a file's writes while it
// flushes the file: for tests and benchmarks of writers that must not wait for the disc. Writes
// and syncs go to the kernel as usual otherwise. One at a time; none outlives what it tests.

#include <chrono>

namespace testing_support {

class HeldSync {
public:
    enum class Kind {
        // Each sync lasts until release.
        UntilRelease,
        // Each sync lasts the given time.
        Timed,
        // Each sync returns at once without syncing: the reference of no syncing at all.
        Skipped,
    };

    explicit HeldSync(Kind kind, std::chrono::milliseconds each = {});
    // Releases held syncs and lets writes and syncs go to the kernel again.
    ~HeldSync();
    HeldSync(const HeldSync&) = delete;
    HeldSync& operator=(const HeldSync&) = delete;

    // Ends the syncs held now and lets later ones through at once.
    void release();
    // Syncs that began since this was made, and those holding the writes now.
    int begun() const;
    int holding() const;
};

} // namespace testing_support
