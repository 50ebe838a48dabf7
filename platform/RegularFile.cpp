#include "platform/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int openRegularFile(const std::filesystem::path& path, int flags, mode_t mode)
{
    // Without blocking, so a pipe's open returns instead of waiting for its other end.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        return -1;
    }
    struct stat info { };
    int error = 0;
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    } else if ((flags & O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        // F_SETFL takes the status flags asked for (O_APPEND among them) and ignores the rest.
        error = errno;
    }
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace platform
