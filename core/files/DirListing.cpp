/*
 * Reads a folder into DirEntry records and, for the cleaning variants, removes what interrupted
 * jobs left in it. listDirectory does the plain read; the three cleaning functions differ only in
 * the Keep mode and required name they pass to listCleaned, which clears leftovers, lists, then
 * filters the result. Callers should expect the cleaning variants to change the disc.
 */
#include "core/files/DirListing.h"

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>

#include "core/files/DiscNames.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/files/FreshEntry.h"
#include "core/files/PathText.h"
#include "core/stream/InterfaceError.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"

namespace k6200 {

namespace fs = std::filesystem;

namespace {

// Without FNM_PERIOD a leading dot is matched by a wildcard like any other character.
bool matches(const std::string& pattern, const std::string& name)
{
    // "*.*" matches every name, also one without a dot, as patterns were written for that.
    return pattern == "*" || pattern == "*.*" || fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

DirEntry makeEntry(const fs::directory_entry& item, std::error_code& error)
{
    DirEntry entry;
    entry.name = platform::widePath(item.path().filename());
    const fs::file_status status = item.symlink_status(error);
    entry.isSymlink = fs::is_symlink(status);
    entry.isDirectory = fs::is_directory(status);
    // Only the owner's write bit counts, not those of group or others.
    entry.isReadOnly = (status.permissions() & fs::perms::owner_write) == fs::perms::none;
    if (fs::is_regular_file(status)) {
        entry.size = item.file_size(error);
    }
    // Unlike the status above, this follows a link; when the time cannot be read, as for a
    // dangling link, writeTime keeps its default.
    const fs::file_time_type written = item.last_write_time(error);
    if (!error) {
        entry.writeTime = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
            std::chrono::file_clock::to_sys(written));
    }
    error.clear();
    return entry;
}

enum class Keep { Folders, FoldersAndFiles, Files };

// Walks from the end so that dropping an entry leaves the rest of the walk in place.
int32_t listCleaned(std::vector<DirEntry>& entries, std::wstring_view folder, std::wstring_view requiredName,
    std::wstring_view pattern, Keep keep)
{
    // The vector may already hold entries of the caller. With 2 of them and 3 new ones the walk
    // visits 4, 3 and 2, then stops.
    const size_t first = entries.size();
    clearLeftoversIn(folder);
    const int32_t code = listDirectory(entries, folder, pattern);
    if (code != InterfaceError::NoError) {
        // This empties the whole vector, including what the caller had in it before.
        entries.clear();
        return code;
    }
    for (size_t i = entries.size(); i-- > first;) {
        const DirEntry& entry = entries[i];
        const std::wstring path = pathJoin(folder, entry.name);
        bool drop = false;
        const std::string name = platform::toUtf8(entry.name);
        // This test comes first so that such an entry is only left out, never deleted by the
        // branches below, even under Keep::Files.
        if (platform::isTemporaryName(name)) {
            // A file or folder still being written.
            drop = true;
        } else if (entry.isDirectory) {
            if (keep == Keep::Files) {
                removeDirectoryTree(path, nullptr);
                drop = true;
            } else if (existsIn(path, names::inProgressMarker)) {
                // An unfinished folder goes even when it also holds the required name. It is left
                // out of the list whether or not the deletion works.
                deleteFolderSafely(path, nullptr);
                drop = true;
            } else {
                drop = !requiredName.empty() && !existsIn(path, requiredName);
            }
        } else if (keep == Keep::Folders) {
            // Files and links are left out here but stay on the disc, also those with the deleting
            // suffix.
            drop = true;
        } else if (hasSuffix(entry.name, names::deletingSuffix)) {
            deleteFile(path, nullptr);
            drop = true;
        }
        if (drop) {
            // The reference entry no longer stands for this item after the erase, so nothing may
            // use it from here on.
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return InterfaceError::NoError;
}

} // namespace

int32_t listDirectory(std::vector<DirEntry>& entries, std::wstring_view folder, std::wstring_view pattern)
{
    std::error_code error;
    fs::directory_iterator it(platform::fsPath(folder), error);
    if (error) {
        // Any failure to open the folder gives this code, not just a missing folder.
        return InterfaceError::DirNotCreated;
    }
    const std::string wanted = platform::toUtf8(pattern);
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            break;
        }
        if (matches(wanted, it->path().filename().native())) {
            entries.push_back(makeEntry(*it, error));
        }
    }
    return InterfaceError::NoError;
}

bool entryNameLess(const DirEntry& a, const DirEntry& b)
{
    // Code units order differently from code points: U+1F600 starts with 0xD83D and so sorts
    // before U+FF01.
    return platform::toUtf16(a.name) < platform::toUtf16(b.name);
}

void sortEntriesByName(std::vector<DirEntry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(), entryNameLess);
}

int32_t listValidFolders(
    std::vector<DirEntry>& entries, std::wstring_view folder, std::wstring_view requiredName, std::wstring_view pattern)
{
    return listCleaned(entries, folder, requiredName, pattern, Keep::Folders);
}

int32_t listAndClean(std::vector<DirEntry>& entries, std::wstring_view folder, std::wstring_view pattern)
{
    // The empty required name lets every finished sub-folder through.
    return listCleaned(entries, folder, {}, pattern, Keep::FoldersAndFiles);
}

int32_t listCleanFiles(std::vector<DirEntry>& entries, std::wstring_view folder, std::wstring_view pattern)
{
    return listCleaned(entries, folder, {}, pattern, Keep::Files);
}

} // namespace k6200
