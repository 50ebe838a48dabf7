#pragma once

#include <filesystem>

#include "platform/ExclusiveLock.h"

namespace platform {

// A lock that lives with a folder: an exclusive lock on the folder itself, so every process that
// writes into the folder meets it, whatever its environment, and no lock file is left among the
// folder's files.
class FolderLock : public ExclusiveLock {
public:
    Outcome acquire(const std::filesystem::path& folder);
};

} // namespace platform
