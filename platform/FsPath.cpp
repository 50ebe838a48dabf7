/*
 * Converts explicitly between wide text and UTF-8, so std::filesystem only sees narrow bytes.
 */
#include "platform/FsPath.h"

#include "platform/WideText.h"

namespace platform {

std::filesystem::path fsPath(std::wstring_view path)
{
    return std::filesystem::path(toUtf8(path));
}

std::wstring widePath(const std::filesystem::path& path)
{
    return fromUtf8(path.native());
}

} // namespace platform
