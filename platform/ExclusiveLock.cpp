/*
 * Holds a flock through an open descriptor: the lock lasts as long as fd_ stays open, and closing
 * it lets go.
 */
#include "platform/ExclusiveLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

ExclusiveLock::~ExclusiveLock()
{
    release();
}

ExclusiveLock::Outcome ExclusiveLock::lock(const std::filesystem::path& file, int openFlags)
{
    // Any earlier lock is given up first, even if the new one then fails.
    release();
    failure_.clear();
    file_ = file;
    // O_CLOEXEC keeps a started program from inheriting the descriptor and with it the lock.
    fd_ = open(file_.c_str(), openFlags | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        failure_ = "cannot open " + file_.string() + ": " + std::strerror(errno);
        return Failed;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved because the close in release() may change errno.
        const int error = errno;
        release();
        if (error == EWOULDBLOCK) {
            return HeldByAnother;
        }
        failure_ = "cannot lock " + file_.string() + ": " + std::strerror(error);
        return Failed;
    }
    return Acquired;
}

void ExclusiveLock::release()
{
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

} // namespace platform
