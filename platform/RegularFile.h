#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace platform {

// Opens a file as open(2) does with the given flags (O_CLOEXEC is added), but only a regular file:
// a named pipe in its place would block the open until some writer came, and a device or a folder
// has no bytes of a file to give. Anything else fails at once, -1 with errno EISDIR for a folder and
// EINVAL for the rest, as a file that cannot be opened does; the descriptor otherwise, blocking.
int openRegularFile(const std::filesystem::path& path, int flags, mode_t mode = 0666);

// Reads a whole regular file of at most maxBytes bytes into bytes, so that a file in the place of
// a small one can neither block the reader nor fill the memory. 0, or the error number of the
// failing step with bytes empty: that of openRegularFile (ENOENT when there is no file, EISDIR for a
// folder, EINVAL for a pipe, a device or a socket), EFBIG for a file above the bound, that of a read
// (EIO for a file that shrank while it was read).
// Extra open flags: O_NOFOLLOW where a link in the file's place must be refused.
int readRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string& bytes, int extraFlags = 0);

// Why readRegularFile failed, in words for a message or a log line ("not a regular file",
// "larger than 1048576 bytes", or the system's text of the error).
std::string readFailureText(int error, size_t maxBytes);

} // namespace platform
