#pragma once

#include <filesystem>
#include <string>

namespace platform {

// An exclusive advisory lock (flock) on a file or folder, held by one process at a time until it
// lets go. The system releases it when the process ends, also by a crash, so a stale lock never
// keeps anyone out.
class ExclusiveLock {
public:
    enum Outcome {
        Acquired,
        // Another running process holds it.
        HeldByAnother,
        // The file cannot be opened or locked: failure() says why.
        Failed,
    };

    ExclusiveLock() = default;
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    void release();
    bool held() const { return fd_ >= 0; }
    // The file of the last lock.
    const std::filesystem::path& file() const { return file_; }
    // What failed, with the file and the system's reason; empty unless the lock gave Failed.
    const std::string& failure() const { return failure_; }

protected:
    // Opens the file with the flags (O_CLOEXEC is added) and locks it without waiting.
    Outcome lock(const std::filesystem::path& file, int openFlags);

private:
    int fd_ = -1;
    std::filesystem::path file_;
    std::string failure_;
};

} // namespace platform
