#include "core/files/ReadableFile.h"

#include <cerrno>
#include <string>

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
    std::string bytes;
    const int error = platform::readRegularFile(file, maxBytes, bytes);
    if (error != 0 && error != ENOENT) {
        logReadRefusal(what, file, error, maxBytes);
    }
    return error;
}

} // namespace k6200
