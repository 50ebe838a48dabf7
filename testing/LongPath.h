#pragma once

#include <cstddef>
#include <filesystem>

namespace testing_support {

// Makes nested folders under base so that the innermost one's path has exactly length characters,
// and returns it. A path of the system's limit (4095 characters) still opens; a name joined to it
// does not, so a test can make one step of a file operation fail where a permission cannot (the
// tests may run as root).
std::filesystem::path folderOfPathLength(const std::filesystem::path& base, size_t length);

} // namespace testing_support
