#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// A lock held by one process of a program at a time: an exclusive lock on a file in the user's
// runtime folder (or /run/lock, or the temporary folder). The system releases it when the process
// ends, also by a crash, so a stale lock never keeps the program from starting.
class SingleInstanceLock {
public:
    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // False when another process holds the lock of that name, or the lock file cannot be made.
    bool acquire(std::string_view name, const std::filesystem::path& folder = defaultFolder());
    void release();

    static std::filesystem::path defaultFolder();

private:
    int fd_ = -1;
};

} // namespace platform
