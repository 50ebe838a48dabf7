#include "platform/SingleInstance.h"

#include <cstdlib>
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
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        return runtime;
    }
    std::error_code error;
    if (std::filesystem::is_directory("/run/lock", error) && access("/run/lock", W_OK) == 0) {
        return "/run/lock";
    }
    return std::filesystem::temp_directory_path(error);
}

bool SingleInstanceLock::acquire(std::string_view name, const std::filesystem::path& folder)
{
    release();
    const std::filesystem::path file = folder / (std::string(name) + ".lock");
    fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        return false;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        release();
        return false;
    }
    return true;
}

void SingleInstanceLock::release()
{
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

} // namespace platform
