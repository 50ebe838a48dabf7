#pragma once

// Paths are wide strings in memory and UTF-8 bytes in the file system. std::filesystem would convert
// a wide string through the user's locale (and throw in the C locale), so every conversion goes here.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

std::filesystem::path fsPath(std::wstring_view path);
std::wstring widePath(const std::filesystem::path& path);

} // namespace platform
