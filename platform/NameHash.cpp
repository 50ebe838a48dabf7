#include "platform/NameHash.h"

#include <cstdint>

#include <fmt/format.h>

namespace platform {

std::string nameHash(std::string_view wholeName)
{
    // FNV-1a: stable between runs and builds, as names written by one process are read by another.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : wholeName) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return fmt::format("~{:016x}", hash);
}

} // namespace platform
