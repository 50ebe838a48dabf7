#pragma once

#include <filesystem>
#include <sys/types.h>

namespace platform {

// Opens a file as open(2) does with the given flags (O_CLOEXEC is added), but only a regular file:
// a named pipe in its place would block the open until some writer came, and a device or a folder
// has no bytes of a file to give. Anything else fails at once, -1 with errno EISDIR for a folder and
// EINVAL for the rest, as a file that cannot be opened does; the descriptor otherwise, blocking.
int openRegularFile(const std::filesystem::path& path, int flags, mode_t mode = 0666);

} // namespace platform
