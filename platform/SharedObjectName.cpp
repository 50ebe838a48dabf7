#include "platform/SharedObjectName.h"

#include <climits>

#include <fmt/format.h>

#include "platform/NameHash.h"

namespace platform {

namespace {

bool keptAsIs(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || std::string_view("-_.,+=@").find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

std::string sharedObjectName(std::string_view name)
{
    std::string result = "/";
    for (unsigned char c : name) {
        if (keptAsIs(c)) {
            result += static_cast<char>(c);
        } else {
            result += fmt::format("%{:02X}", c);
        }
    }
    // The part after "/" is one file name of the shared-memory file system.
    constexpr size_t limit = NAME_MAX + 1;
    if (result.size() > limit) {
        const std::string hash = nameHash(name);
        result.resize(limit - hash.size());
        // Never cut an escape in half, so the kept start reads back as the name's start.
        size_t percent = result.rfind('%');
        if (percent != std::string::npos && percent + 3 > result.size()) {
            result.resize(percent);
        }
        result += hash;
    }
    return result;
}

} // namespace platform
