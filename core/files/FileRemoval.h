#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace k6200 {

class ILongProcessListener;

// Deleting and renaming; results are interface error codes. A symbolic link is always removed as a
// link: nothing here deletes what a link points to or descends through it.

// With a listener, the file's bytes are added to its done count.
int32_t deleteFile(std::wstring_view path, ILongProcessListener* listener);
// 19 when the folder itself does not exist.
int32_t deleteFileIn(std::wstring_view folder, std::wstring_view name);
// Renames a file or folder, replacing a file of the new name; 24 when that fails.
int32_t movePath(std::wstring_view from, std::wstring_view to);
// Renames a file or folder unless something of the new name exists (9), also when it appears
// while the rename is under way; 24 when the move fails.
int32_t movePathNoReplace(std::wstring_view from, std::wstring_view to);
// Moves path to path + suffix, replacing a file of that name; nothing when path is missing or has the suffix.
int32_t renameWithSuffix(std::wstring_view path, std::wstring& newPath, std::wstring_view suffix);
int32_t removeSuffixRename(std::wstring_view path, std::wstring_view suffix);
// The n-th name (from 1) beside a file under which its bytes are kept when they cannot be read, so
// they are not lost: "<name>.damaged", then "<name>.damaged-<n>"; keptApartNames of them are tried.
std::filesystem::path keptApartName(const std::filesystem::path& file, int n);
inline constexpr int keptApartNames = 100;
// Moves the file to the first such name that is free; 24 when it cannot be moved.
int32_t moveApart(std::wstring_view path, std::wstring& kept);
// Renames to the ".err" name first, so an interrupted delete leaves a name that listings clean up.
int32_t deleteFileViaErr(std::wstring_view path, ILongProcessListener* listener);
int32_t restoreFromErr(std::wstring_view path);
// A file, link or whole folder tree; a file under a side name of a job (platform/SideName.h) is
// removed as it is, the other files through their ".err" names.
int32_t deletePath(std::wstring_view path, ILongProcessListener* listener);
// Deletes the folder with everything in it. Returns 0 at once when the listener is cancelled,
// leaving what is not deleted yet.
int32_t removeDirectoryTree(std::wstring_view folder, ILongProcessListener* listener);
// Deletes every entry of the folder except keepName; the folder stays.
int32_t clearDirectoryExcept(std::wstring_view folder, std::wstring_view keepName);
int32_t deleteErrorMarker(std::wstring_view folder);

// Marks the folder, empties it, then removes it, so that an interrupted delete is finished by a listing.
int32_t deleteFolderSafely(std::wstring_view folder, ILongProcessListener* listener);

} // namespace k6200
