#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// A lock held by one process of a user at a time: an exclusive lock on a file of that user in the
// user's runtime folder (or /run/lock, or the temporary folder). The system releases it when the
// process ends, also by a crash, so a stale lock never keeps the program from starting.
class SingleInstanceLock {
public:
    enum Outcome {
        Acquired,
        // Another running process of the user holds it.
        HeldByAnother,
        // The lock file cannot be made or locked: failure() says why.
        Failed,
    };

    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    Outcome acquire(std::string_view name, const std::filesystem::path& folder = defaultFolder());
    void release();

    // The lock file of the last acquire.
    const std::filesystem::path& file() const { return file_; }
    // What failed, with the file and the system's reason; empty unless acquire gave Failed.
    const std::string& failure() const { return failure_; }

    static std::filesystem::path defaultFolder();

private:
    int fd_ = -1;
    std::filesystem::path file_;
    std::string failure_;
};

} // namespace platform
