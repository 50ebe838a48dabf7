#include "core/util/DiskSpace.h"

#include <sys/statvfs.h>

#include <cstdint>
#include <limits>

namespace {

bool querySpace(const std::filesystem::path& folder, uint64_t& total, uint64_t& available)
{
    struct statvfs info { };
    if (statvfs(folder.c_str(), &info) != 0 || info.f_blocks == 0) {
        return false;
    }
    // The size the user may fill: what is used plus what is still available to him. Blocks the
    // file system keeps for the system are neither, or a volume with a large reserve would read
    // as nearly full while the user still has most of his space.
    const uint64_t used = static_cast<uint64_t>(info.f_blocks - info.f_bfree);
    total = (used + static_cast<uint64_t>(info.f_bavail)) * info.f_frsize;
    available = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    return total != 0;
}

} // namespace

int diskFreePercent(const std::filesystem::path& folder)
{
    uint64_t total = 0;
    uint64_t available = 0;
    if (!querySpace(folder, total, available)) {
        return 100;
    }
    // Through long double: bytes x 100 would overflow 64 bits on volumes above 184 PB.
    return static_cast<int>(static_cast<long double>(available) * 100 / static_cast<long double>(total));
}

int diskUsedPercent(const std::filesystem::path& folder)
{
    return 100 - diskFreePercent(folder);
}

uint64_t diskFreeBytes(const std::filesystem::path& folder)
{
    uint64_t total = 0;
    uint64_t available = 0;
    return querySpace(folder, total, available) ? available : std::numeric_limits<uint64_t>::max();
}

bool diskSpace(const std::filesystem::path& folder, DiskSpace& space)
{
    space = DiskSpace {};
    uint64_t total = 0;
    uint64_t available = 0;
    if (!querySpace(folder, total, available)) {
        return false;
    }
    constexpr double kGiB = 1073741824.0;
    space.totalGiB = static_cast<double>(total) / kGiB;
    space.freeGiB = static_cast<double>(available) / kGiB;
    space.usedGiB = space.totalGiB - space.freeGiB;
    space.freePercent = space.freeGiB / space.totalGiB * 100.0;
    space.usedPercent = 100.0 - space.freePercent;
    return true;
}
