/*
 * Checks that a file opens as a regular file and is within a size limit, and logs why when it is
 * not. The outcome is carried as an errno value, which logReadRefusal turns into words.
 */
#include "core/files/ReadableFile.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/log/Log.h"
#include "platform/FsPath.h"
#include "platform/RegularFile.h"
#include "platform/WideText.h"

namespace k6200 {

void logReadRefusal(std::wstring_view what, const std::filesystem::path& file, int error, size_t maxBytes)
{
    Log::instance().print(0, L"%s %s not read: %s", what, platform::widePath(file),
        platform::fromUtf8(platform::readFailureText(error, maxBytes)));
}

int checkReadableFile(std::wstring_view what, const std::filesystem::path& file, size_t maxBytes)
{
    // Opened and measured, not read: the file's own reader reads it next.
    int error = 0;
    const int fd = platform::openRegularFile(file, O_RDONLY);
    if (fd < 0) {
        error = errno;
    } else {
        struct stat info { };
        if (::fstat(fd, &info) != 0) {
            // Taken before close, which may change errno.
            error = errno;
        } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
            // No call failed here, so the code is chosen by hand; a file of exactly maxBytes
            // passes.
            error = EFBIG;
        }
        ::close(fd);
    }
    if (error != 0 && error != ENOENT) {
        logReadRefusal(what, file, error, maxBytes);
    }
    return error;
}

} // namespace k6200
