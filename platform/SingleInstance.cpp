#include "platform/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

SingleInstanceLock::~SingleInstanceLock()
{
    release();
}

std::filesystem::path SingleInstanceLock::defaultFolder()
{
    std::error_code error;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime != nullptr && *runtime != '\0' && std::filesystem::is_directory(runtime, error)) {
        return runtime;
    }
    if (std::filesystem::is_directory("/run/lock", error) && access("/run/lock", W_OK) == 0) {
        return "/run/lock";
    }
    return std::filesystem::temp_directory_path(error);
}

SingleInstanceLock::Outcome SingleInstanceLock::acquire(std::string_view name, const std::filesystem::path& folder)
{
    release();
    failure_.clear();
    // The folders may be shared by all users: each user locks a file of their own, and a name
    // that another user made a link does not lead elsewhere.
    file_ = folder / (std::string(name) + "-" + std::to_string(getuid()) + ".lock");
    fd_ = open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        failure_ = "cannot open " + file_.string() + ": " + std::strerror(errno);
        return Failed;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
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

void SingleInstanceLock::release()
{
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

} // namespace platform
