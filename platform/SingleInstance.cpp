#include "platform/SingleInstance.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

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
    // The folders may be shared by all users: each user locks a file of their own, and a name
    // that another user made a link does not lead elsewhere.
    return lock(folder / (std::string(name) + "-" + std::to_string(getuid()) + ".lock"), O_RDWR | O_CREAT | O_NOFOLLOW);
}

} // namespace platform
