#include "testing/LongPath.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace testing_support {

std::filesystem::path folderOfPathLength(const std::filesystem::path& base, size_t length)
{
    // Names well below the 255 bytes a folder name may have, and never shorter than one character.
    constexpr size_t longestName = 200;
    std::filesystem::path folder = base;
    while (folder.native().size() + 1 < length) {
        const size_t rest = length - folder.native().size() - 1;
        // Leave no remainder that would need an empty name.
        const size_t name = rest > longestName ? std::min(longestName, rest - 2) : rest;
        folder /= std::string(name, 'n');
    }
    if (folder.native().size() != length) {
        throw std::invalid_argument("base path longer than the length asked for");
    }
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace testing_support
