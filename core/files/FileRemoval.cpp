/*
 * Renames, sets aside and deletes files, links and folder trees. Deletion starts from kindOf,
 * which looks at the entry itself, so a link is removed as a link and what it points to stays.
 * Single files can go by way of a rename to a deleting suffix, which restoreFromErr can take back,
 * while folders are emptied depth first and then removed. deleteFolderSafely puts a marker into
 * the folder before anything in it is deleted and lets it go last. A cancelled tree removal
 * returns 0, so callers have to ask the listener whether it was finished.
 */
#include "core/files/FileRemoval.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/DirListing.h"
#include "core/files/DiscNames.h"
#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/PathText.h"
#include "core/stream/InterfaceError.h"
#include "core/thread/ILongProcessListener.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"

namespace k6200 {

namespace {

// Unknown means that lstat failed for another reason than a missing entry, for example a folder
// above it that may not be searched; it must not be taken for Missing.
enum class Kind { Missing, Link, Folder, File, Unknown };

// Uses lstat, so a link whose target is gone is still a Link, where pathExists would call it
// missing.
Kind kindOf(std::wstring_view path)
{
    struct stat info { };
    if (lstat(platform::fsPath(path).c_str(), &info) != 0) {
        return errno == ENOENT ? Kind::Missing : Kind::Unknown;
    }
    if (S_ISLNK(info.st_mode)) {
        return Kind::Link;
    }
    return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::File;
}

// Windows refused to delete read-only files; clearing the flag keeps the intent of the delete.
void makeWritable(const std::wstring& path)
{
    struct stat info { };
    const std::string native = platform::fsPath(path).native();
    // Restricted to regular files because chmod follows links and would change the file behind
    // one.
    if (lstat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0) {
        chmod(native.c_str(), info.st_mode | S_IWUSR);
    }
}

int32_t removeLink(std::wstring_view path)
{
    return unlink(platform::fsPath(path).c_str()) == 0 ? InterfaceError::NoError : InterfaceError::Write;
}

} // namespace

// A plain rename: an existing file at the new name is replaced in one step, and it fails between
// two file systems.
int32_t movePath(std::wstring_view from, std::wstring_view to)
{
    return std::rename(platform::fsPath(from).c_str(), platform::fsPath(to).c_str()) == 0 ? InterfaceError::NoError
                                                                                          : InterfaceError::Write;
}

int32_t movePathNoReplace(std::wstring_view from, std::wstring_view to)
{
    const auto target = platform::fsPath(to);
    if (renameat2(AT_FDCWD, platform::fsPath(from).c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return InterfaceError::NoError;
    }
    if (errno == EEXIST) {
        return InterfaceError::ItemExists;
    }
    // These two mean that the no-replace flag or the call itself is not supported, which the
    // fallback below can handle; any other error is a real failure.
    if (errno != EINVAL && errno != ENOSYS) {
        return InterfaceError::Write;
    }
    // A file system without the no-replace rename: the test and the rename are apart, but a folder
    // is still never renamed onto a folder that holds anything.
    if (kindOf(to) != Kind::Missing) {
        return InterfaceError::ItemExists;
    }
    return movePath(from, to);
}

int32_t deleteFile(std::wstring_view path, ILongProcessListener* listener)
{
    // Read before the unlink, after which it is gone. A link counts 0, since fileSize would give
    // the size of its target.
    const uint64_t size = listener != nullptr && kindOf(path) == Kind::File ? fileSize(path) : 0;
    if (unlink(platform::fsPath(path).c_str()) != 0) {
        return InterfaceError::Write;
    }
    if (listener != nullptr) {
        listener->done += size;
        listener->onProgress();
    }
    return InterfaceError::NoError;
}

int32_t deleteFileIn(std::wstring_view folder, std::wstring_view name)
{
    const std::wstring path = pathJoin(folder, name);
    if (kindOf(path) != Kind::Missing) {
        return deleteFile(path, nullptr);
    }
    // A missing file is fine, a missing folder is not: the caller then asked in the wrong place.
    return pathExists(folder) ? InterfaceError::NoError : InterfaceError::ValidityError;
}

// newPath is written only when a rename is about to be tried. For a missing path or one that
// already has the suffix it keeps the caller's value, so the caller should preset it.
int32_t renameWithSuffix(std::wstring_view path, std::wstring& newPath, std::wstring_view suffix)
{
    if (kindOf(path) == Kind::Missing || hasSuffix(path, suffix)) {
        return InterfaceError::NoError;
    }
    newPath = std::wstring(path) + std::wstring(suffix);
    // An older entry of the new name is deleted first. A folder there cannot be unlinked, and the
    // result is Write with path still under its old name.
    if (kindOf(newPath) != Kind::Missing && deleteFile(newPath, nullptr) != InterfaceError::NoError) {
        return InterfaceError::Write;
    }
    return movePath(path, newPath);
}

int32_t removeSuffixRename(std::wstring_view path, std::wstring_view suffix)
{
    if (kindOf(path) == Kind::Missing || !hasSuffix(path, suffix)) {
        return InterfaceError::NoError;
    }
    return movePath(path, path.substr(0, path.size() - suffix.size()));
}

// For "x", n = 1 gives "x.damaged" and n = 2 gives "x.damaged-2".
std::filesystem::path keptApartName(const std::filesystem::path& file, int n)
{
    std::filesystem::path kept = file;
    kept += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
    return kept;
}

// Tries the numbered names in turn and goes on only when a name is taken; any other failure ends
// the search at once. kept holds the last name tried, so it is meaningful only with result 0.
int32_t moveApart(std::wstring_view path, std::wstring& kept)
{
    for (int n = 1; n <= keptApartNames; ++n) {
        kept = platform::widePath(keptApartName(platform::fsPath(path), n));
        const int32_t code = movePathNoReplace(path, kept);
        if (code != InterfaceError::ItemExists) {
            return code;
        }
    }
    return InterfaceError::Write;
}

int32_t deleteFileViaErr(std::wstring_view path, ILongProcessListener* listener)
{
    if (kindOf(path) == Kind::Missing) {
        return InterfaceError::NoError;
    }
    // Preset to path: when path already carries the suffix, renameWithSuffix leaves it alone and
    // the file is deleted under the name it has.
    std::wstring errName(path);
    const int32_t code = renameWithSuffix(path, errName, names::deletingSuffix);
    if (code != InterfaceError::NoError) {
        return code;
    }
    // If this fails, the file stays under the suffixed name, from which restoreFromErr can bring
    // it back.
    return deleteFile(errName, listener);
}

int32_t restoreFromErr(std::wstring_view path)
{
    const std::wstring errName = std::wstring(path) + names::deletingSuffix;
    if (kindOf(errName) == Kind::Missing) {
        return InterfaceError::NoError;
    }
    return movePath(errName, path);
}

int32_t deletePath(std::wstring_view path, ILongProcessListener* listener)
{
    switch (kindOf(path)) {
    case Kind::Missing:
        return InterfaceError::NoError;
    case Kind::Folder:
    // An entry that could not be examined goes the folder way, where the final rmdir gives Write
    // if it cannot be removed.
    case Kind::Unknown:
        return removeDirectoryTree(path, listener);
    case Kind::Link:
    case Kind::File:
        break;
    }
    // A side name of a job already tells listings to clear it: renamed, it would no longer.
    if (platform::isTemporaryName(platform::fsPath(path).filename().string())) {
        return deleteFile(path, listener);
    }
    return deleteFileViaErr(path, listener);
}

int32_t removeDirectoryTree(std::wstring_view folder, ILongProcessListener* listener)
{
    // Repeated for each level of the recursion, so a link met below is removed and not descended
    // into.
    if (kindOf(folder) == Kind::Link) {
        return removeLink(folder);
    }
    std::vector<DirEntry> entries;
    // The result is not needed: if the listing fails, the rmdir at the end fails on a folder that
    // still holds something.
    listDirectory(entries, folder, L"*");
    for (const DirEntry& entry : entries) {
        const std::wstring path = pathJoin(folder, entry.name);
        int32_t code = InterfaceError::NoError;
        if (entry.isDirectory) {
            code = removeDirectoryTree(path, listener);
        } else {
            makeWritable(path);
            code = deleteFile(path, listener);
        }
        // Tested before the code, so a cancel outranks a failure. Each level above sees the same
        // flag and returns as well, so no rmdir is tried on a folder that is only partly emptied.
        if (isCancelled(listener)) {
            return InterfaceError::NoError;
        }
        if (code != InterfaceError::NoError) {
            return code;
        }
    }
    return rmdir(platform::fsPath(folder).c_str()) == 0 ? InterfaceError::NoError : InterfaceError::Write;
}

int32_t clearDirectoryExcept(std::wstring_view folder, std::wstring_view keepName)
{
    // Emptying through a link would delete what the link points to.
    if (kindOf(folder) == Kind::Link) {
        return InterfaceError::Write;
    }
    std::vector<DirEntry> entries;
    listDirectory(entries, folder, L"*");
    for (const DirEntry& entry : entries) {
        // The name is kept only directly in folder; an entry of that name further down goes with
        // its subfolder.
        if (entry.name == keepName) {
            continue;
        }
        const std::wstring path = pathJoin(folder, entry.name);
        int32_t code = InterfaceError::NoError;
        if (entry.isDirectory) {
            code = removeDirectoryTree(path, nullptr);
        } else {
            makeWritable(path);
            code = deleteFile(path, nullptr);
        }
        if (code != InterfaceError::NoError) {
            return code;
        }
    }
    return InterfaceError::NoError;
}

int32_t deleteErrorMarker(std::wstring_view folder)
{
    return deleteFileIn(folder, names::inProgressMarker);
}

// The order carries the meaning: marker first, then the other contents, then the marker with the
// folder. A run that stops in the middle thus leaves a folder that still holds the marker.
int32_t deleteFolderSafely(std::wstring_view folder, ILongProcessListener* listener)
{
    switch (kindOf(folder)) {
    case Kind::Missing:
        return InterfaceError::NoError;
    case Kind::Link:
        return removeLink(folder);
    default:
        break;
    }
    int32_t code = createFileIfMissing(folder, names::inProgressMarker);
    if (code == InterfaceError::NoError) {
        // Runs without the listener, so clearing the contents neither reports progress nor stops
        // on a cancel; the listener serves only the last step.
        code = clearDirectoryExcept(folder, names::inProgressMarker);
    }
    if (code != InterfaceError::NoError) {
        return code;
    }
    return removeDirectoryTree(folder, listener);
}

} // namespace k6200
