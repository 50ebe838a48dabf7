/*
 * Answers questions about existence, size and free space through non-throwing calls, so an
 * unreadable path yields a default answer instead of an exception. The existence tests follow
 * symbolic links, whereas the walk below a folder, forEachFileSize, skips them. That walk serves
 * the folder sums as well as the yes-or-no tests, which stop it early by returning false from
 * their visitor.
 */
#include "core/files/FileQueries.h"

#include <filesystem>
#include <sys/statvfs.h>

#include "core/files/PathText.h"
#include "platform/FsPath.h"

namespace k6200 {

namespace fs = std::filesystem;

namespace {

// Calls visit(size) for every regular file under folder, never descending through a link.
template <typename Visit> void forEachFileSize(const fs::path& folder, Visit visit)
{
    // An error on opening the folder or on moving ahead ends the walk quietly; the caller then has
    // the result of the files seen so far.
    std::error_code error;
    fs::recursive_directory_iterator it(folder, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code statusError;
        // is_regular_file follows links, so a link to a file would count without the second test.
        if (it->is_regular_file(statusError) && !it->is_symlink(statusError)) {
            std::error_code sizeError;
            const uintmax_t size = it->file_size(sizeError);
            // A file whose size cannot be read is still visited, with size 0.
            if (!visit(sizeError ? 0 : static_cast<uint64_t>(size))) {
                return;
            }
        }
    }
}

} // namespace

// Follows links, so a link whose target is gone counts as missing.
bool pathExists(std::wstring_view path)
{
    std::error_code error;
    return !path.empty() && fs::exists(platform::fsPath(path), error);
}

// True for anything that exists and is no folder, devices and pipes included.
bool isExistingFile(std::wstring_view path)
{
    std::error_code error;
    const fs::file_status status = fs::status(platform::fsPath(path), error);
    return fs::exists(status) && !fs::is_directory(status);
}

bool isExistingFolder(std::wstring_view path)
{
    std::error_code error;
    return fs::is_directory(platform::fsPath(path), error);
}

// If either path is missing, equivalent reports an error or false, and the answer is false.
bool isSameEntry(std::wstring_view first, std::wstring_view second)
{
    std::error_code error;
    return fs::equivalent(platform::fsPath(first), platform::fsPath(second), error) && !error;
}

bool existsIn(std::wstring_view folder, std::wstring_view name)
{
    return pathExists(pathJoin(folder, name));
}

uint64_t fileSize(std::wstring_view path)
{
    std::error_code error;
    const uintmax_t size = fs::file_size(platform::fsPath(path), error);
    return error ? 0 : static_cast<uint64_t>(size);
}

void addPathSize(uint64_t& total, std::wstring_view path)
{
    std::error_code error;
    const fs::file_status status = fs::status(platform::fsPath(path), error);
    if (fs::is_directory(status)) {
        addDirectorySize(total, path);
    } else if (fs::exists(status)) {
        total += fileSize(path);
    }
}

void addDirectorySize(uint64_t& total, std::wstring_view folder)
{
    forEachFileSize(platform::fsPath(folder), [&total](uint64_t size) {
        total += size;
        return true;
    });
}

bool isEmptyTree(std::wstring_view folder)
{
    bool empty = true;
    forEachFileSize(platform::fsPath(folder), [&empty](uint64_t size) {
        // Returning false on the first file with content stops the walk and leaves empty at false.
        // A folder with no files at all keeps the initial true.
        empty = size == 0;
        return empty;
    });
    return empty;
}

// A folder is judged file by file, not by its sum: two files of 3,000,000,000 bytes fit, one of
// 4,000,000,000 does not. A missing path fits.
bool fitsFileSizeLimit(std::wstring_view path)
{
    std::error_code error;
    const fs::file_status status = fs::status(platform::fsPath(path), error);
    if (!fs::exists(status)) {
        return true;
    }
    if (!fs::is_directory(status)) {
        return fileSize(path) <= largestFileSize;
    }
    bool fits = true;
    forEachFileSize(platform::fsPath(path), [&fits](uint64_t size) {
        fits = size <= largestFileSize;
        return fits;
    });
    return fits;
}

bool hasFreeSpace(uint64_t bytes, std::wstring_view folder)
{
    struct statvfs volume { };
    if (statvfs(platform::fsPath(folder).c_str(), &volume) != 0) {
        return true;
    }
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. For a job of
    // 50,000,000 bytes, more than 150,000,000 must be available; exactly that many is not enough.
    const uint64_t available = static_cast<uint64_t>(volume.f_bavail) * volume.f_frsize;
    return available > bytes + spaceReserve;
}

bool hasSpaceFor(std::wstring_view path, std::wstring_view targetFolder)
{
    uint64_t total = 0;
    addPathSize(total, path);
    // With nothing to write the volume is not asked, so an empty file passes even where less than
    // the reserve is free.
    return total == 0 || hasFreeSpace(total, targetFolder);
}

} // namespace k6200
