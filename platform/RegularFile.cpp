#include "platform/RegularFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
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

int readRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string& bytes, int extraFlags)
{
    bytes.clear();
    const int fd = openRegularFile(path, O_RDONLY | extraFlags);
    if (fd < 0) {
        return errno;
    }
    struct stat info { };
    int error = ::fstat(fd, &info) != 0 ? errno : 0;
    if (error == 0 && static_cast<uint64_t>(info.st_size) > maxBytes) {
        error = EFBIG;
    }
    // What the file holds when opened: one that grows meanwhile is read to that size, one that
    // shrinks is not read whole.
    if (error == 0) {
        bytes.resize(static_cast<size_t>(info.st_size));
    }
    size_t done = 0;
    while (error == 0 && done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = errno;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    if (error == 0 && done != bytes.size()) {
        error = EIO;
    }
    if (error != 0) {
        bytes.clear();
    }
    return error;
}

std::string readFailureText(int error, size_t maxBytes)
{
    switch (error) {
    case EINVAL:
        return "not a regular file";
    case EISDIR:
        return "a folder, not a file";
    case EFBIG:
        return "larger than " + std::to_string(maxBytes) + " bytes";
    default:
        return std::strerror(error);
    }
}

} // namespace platform
