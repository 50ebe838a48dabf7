#pragma once

#include <filesystem>
#include <string_view>

#include "platform/ExclusiveLock.h"

namespace platform {

// A lock held by one process of a user at a time: an exclusive lock on a file of that user in the
// user's runtime folder (or /run/lock, or the temporary folder).
class SingleInstanceLock : public ExclusiveLock {
public:
    Outcome acquire(std::string_view name, const std::filesystem::path& folder = defaultFolder());

    static std::filesystem::path defaultFolder();
};

} // namespace platform
