#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace k6200 {

// One entry of a folder listing. A symbolic link is listed as a link, never as what it points to,
// so nothing that walks a listing descends through it.
struct DirEntry {
    std::wstring name;
    bool isDirectory = false; // a real folder, not a link to one
    bool isSymlink = false;
    bool isReadOnly = false;
    uint64_t size = 0; // 0 for folders and links
    std::chrono::system_clock::time_point writeTime;
};

inline bool isDirectoryEntry(const DirEntry& entry)
{
    return entry.isDirectory;
}
inline uint64_t entrySize(const DirEntry& entry)
{
    return entry.size;
}

// Appends the entries of folder whose names match pattern ('*' and '?', letters in either case),
// except "." and "..", in the order the file system gives them; 14 when the folder does not exist.
int32_t listDirectory(std::vector<DirEntry>& entries, std::wstring_view folder, std::wstring_view pattern);

// By name, comparing UTF-16 code units; entries of equal names keep their order.
bool entryNameLess(const DirEntry& a, const DirEntry& b);
void sortEntriesByName(std::vector<DirEntry>& entries);

// Listings that clean up after interrupted jobs: a sub-folder holding "error.orv" is deleted and
// left out, and so is a file ending in ".err". An entry under a side name of a job (FreshEntry,
// platform/SideName.h) is left out; before the folder is listed, what stopped jobs left there is
// completed, undone or cleared (clearLeftoversIn).
//
// The sub-folders, without files; with a required name, only those holding it (others stay on disc).
int32_t listValidFolders(std::vector<DirEntry>& entries, std::wstring_view folder, std::wstring_view requiredName,
    std::wstring_view pattern);
// Sub-folders and files.
int32_t listAndClean(std::vector<DirEntry>& entries, std::wstring_view folder, std::wstring_view pattern);
// For folders that must hold files only: every sub-folder is deleted and left out.
int32_t listCleanFiles(std::vector<DirEntry>& entries, std::wstring_view folder, std::wstring_view pattern);

} // namespace k6200
