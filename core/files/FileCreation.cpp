/*
 * Creates folders and files and translates errno into interface codes. makeDirectory is the base
 * step; makeDirectoryOnDisc adds the sync of the parent folder, and makeDirectoriesOnDisc and
 * ensureDirectory build on that one. The name check comes before the system call, so a refused
 * name leaves nothing behind.
 */
#include "core/files/FileCreation.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/FileQueries.h"
#include "core/files/PathText.h"
#include "core/stream/StreamFile.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"

namespace k6200 {

// Looks at the last character only: "a/b." and "a/b " are refused, "a./b" passes. The test for
// empty must stay first, since size() - 1 would wrap around on an empty path.
bool isCreatableName(std::wstring_view path)
{
    return !path.empty() && !isAllWhiteSpace(path.substr(path.size() - 1), 1) && !path.ends_with(L'.');
}

// Must be called right after the failing call, before anything else can change errno.
int32_t errorFromLastError(int32_t fallback)
{
    switch (errno) {
    case ENOENT:
    case ENOTDIR:
        return InterfaceError::InvalidPath;
    case EEXIST:
        return InterfaceError::ItemExists;
    case EINVAL:
    case ENAMETOOLONG:
    case EILSEQ:
        return InterfaceError::InvalidName;
    default:
        return fallback;
    }
}

int32_t makeDirectory(std::wstring_view path)
{
    if (!isCreatableName(path)) {
        return InterfaceError::InvalidName;
    }
    if (mkdir(platform::fsPath(path).c_str(), 0777) != 0) {
        return errorFromLastError(InterfaceError::Write);
    }
    return InterfaceError::NoError;
}

int32_t makeDirectoryOnDisc(std::wstring_view path)
{
    const int32_t code = makeDirectory(path);
    if (code != InterfaceError::NoError) {
        return code;
    }
    // The parent's sync also writes the new folder's own first entries ("." and ".."): the disc's
    // file systems write them with the parent's change.
    const std::filesystem::path folder = platform::fsPath(path);
    if (!platform::syncFolderOf(folder)) {
        // Left in place it would pass for a folder on the disc the next time it is asked for.
        rmdir(folder.c_str());
        return InterfaceError::Write;
    }
    return InterfaceError::NoError;
}

// Recurses up to the first folder that exists and creates on the way back. For /a/b/c with only /a
// present, the calls go c, b, a; a is found, then b is made and synced, then c. If c fails, b
// stays.
int32_t makeDirectoriesOnDisc(std::wstring_view path)
{
    const std::filesystem::path folder = platform::fsPath(path);
    struct stat info { };
    if (stat(folder.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode) ? InterfaceError::NoError : InterfaceError::ItemExists;
    }
    if (errno != ENOENT) {
        return errorFromLastError(InterfaceError::Write);
    }
    const std::filesystem::path parent = folder.parent_path();
    // Ends the recursion: the parent of a bare name is empty, and the parent of the root is the
    // root itself.
    if (!parent.empty() && parent != folder) {
        if (const int32_t code = makeDirectoriesOnDisc(platform::widePath(parent)); code != InterfaceError::NoError) {
            return code;
        }
    }
    return makeDirectoryOnDisc(path);
}

bool ensureDirectory(std::wstring_view path)
{
    struct stat info { };
    if (stat(platform::fsPath(path).c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return makeDirectoryOnDisc(path) == InterfaceError::NoError;
        }
        return true;
    }
    return S_ISDIR(info.st_mode);
}

// O_EXCL makes the test for an existing file and the creation one step, so two callers cannot both
// create it.
int32_t createEmptyFile(std::wstring_view path)
{
    if (!isCreatableName(path)) {
        return InterfaceError::InvalidName;
    }
    const int handle = open(platform::fsPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (handle < 0) {
        return errorFromLastError(InterfaceError::Write);
    }
    close(handle);
    return InterfaceError::NoError;
}

int32_t createFileIfMissing(std::wstring_view folder, std::wstring_view name)
{
    const std::wstring path = pathJoin(folder, name);
    if (pathExists(path)) {
        return InterfaceError::NoError;
    }
    StreamFile file;
    file.openCreate(platform::fsPath(path));
    return file.error();
}

FILE* openTextFile(std::wstring_view path)
{
    // The "e" opens the file close-on-exec, so child programs do not inherit it.
    return std::fopen(platform::fsPath(path).c_str(), "re");
}

// Accepts null, so the result of a failed openTextFile can be passed on unchecked; fclose itself
// may not be given null.
void closeTextFile(FILE* file)
{
    if (file != nullptr) {
        std::fclose(file);
    }
}

} // namespace k6200
