#pragma once

#include <cstdint>
#include <filesystem>

// Space on the volume that holds a folder, as the user may use it: its size is what is used plus
// what is available to the user, as disc tools show it, so space the file system reserves for the
// system counts neither as used nor as free. When the volume cannot be
// queried (or reports no size) the figures read as an empty volume rather than a full one, so
// a missing data disc does not raise a "disc full" warning.

// Free bytes x 100 / total bytes, truncated; 100 when unknown.
int diskFreePercent(const std::filesystem::path& folder);
int diskUsedPercent(const std::filesystem::path& folder);
// Free bytes the user may use; UINT64_MAX when unknown.
uint64_t diskFreeBytes(const std::filesystem::path& folder);

struct DiskSpace {
    double totalGiB = 0.0; // units of 2^30 bytes
    double freeGiB = 0.0;
    double usedGiB = 0.0;
    double freePercent = 0.0;
    double usedPercent = 0.0;
};

// False, with all figures 0, when the volume cannot be queried or reports no size.
bool diskSpace(const std::filesystem::path& folder, DiskSpace& space);
