/*
 * Locks a folder through a read-only descriptor; O_DIRECTORY makes anything else fail to open.
 */
#include "platform/FolderLock.h"

#include <fcntl.h>

namespace platform {

FolderLock::Outcome FolderLock::acquire(const std::filesystem::path& folder)
{
    return lock(folder, O_RDONLY | O_DIRECTORY);
}

} // namespace platform
