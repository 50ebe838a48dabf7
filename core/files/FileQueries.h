#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Existence, sizes and free space. Sizes of folders count the files below them without following
// symbolic links.
namespace k6200 {

bool pathExists(std::wstring_view path);
bool isExistingFile(std::wstring_view path);
bool isExistingFolder(std::wstring_view path);
bool existsIn(std::wstring_view folder, std::wstring_view name);
// Both paths name one existing file or folder, whatever their spelling (links, "..", the data disc
// being the data folder itself).
bool isSameEntry(std::wstring_view first, std::wstring_view second);
// 0 when the size cannot be read.
uint64_t fileSize(std::wstring_view path);
// Adds the size of a file, or of every file under a folder; nothing for a missing path.
void addPathSize(uint64_t& total, std::wstring_view path);
void addDirectorySize(uint64_t& total, std::wstring_view folder);
// True when no file under the folder holds a byte.
bool isEmptyTree(std::wstring_view folder);

// Files of the data disc's file system must stay below 4,000,000,000 bytes.
inline constexpr uint64_t largestFileSize = 3'999'999'999;
bool fitsFileSizeLimit(std::wstring_view path);

// Room kept free on every volume beyond what a job needs.
inline constexpr uint64_t spaceReserve = 100'000'000;
// More than bytes plus the reserve is available on the folder's volume, or the space is unknown.
bool hasFreeSpace(uint64_t bytes, std::wstring_view folder);
bool hasSpaceFor(std::wstring_view path, std::wstring_view targetFolder);

} // namespace k6200
