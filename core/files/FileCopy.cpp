/*
 * Copies files and folder trees with progress, cancel and first-failure reporting, and puts a copy
 * in a target's place by renaming. The byte work of every path ends in copyFileData, which tells
 * its result as a bool plus errno; the callers turn that into interface codes and error records,
 * so errno must survive until they read it. copyEntry and copyFileSafely build the new content
 * under another name and rename it only once it is complete. The listener is shared state: current
 * counts within the running file, done sums what is finished. copyFileSafely relies on
 * recoverSafeCopy both before and after its own work.
 */
#include "core/files/FileCopy.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/files/DirListing.h"
#include "core/files/DiscNames.h"
#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/files/FreshEntry.h"
#include "core/files/PathText.h"
#include "core/stream/InterfaceError.h"
#include "core/thread/ILongProcessListener.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"
#include "platform/RegularFile.h"

namespace k6200 {

namespace {

// 1 MiB (1 << 20 = 1,048,576 bytes): the most one read takes, and so the most that is copied
// between two looks at the cancel flag.
constexpr size_t copyChunk = 1 << 20;

// Owns one file descriptor and closes it on each way out of a function. Copying is barred because
// two owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int handle)
        : handle_(handle)
    {
    }
    ~Descriptor()
    {
        if (handle_ >= 0) {
            ::close(handle_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return handle_; }
    bool valid() const { return handle_ >= 0; }
    // Closes now so that a failing close (a full disc on write-back) is seen.
    bool close()
    {
        // The member is cleared first, so neither the destructor nor a second close() can hit a
        // number that the system has meanwhile given to another file. A second call closes -1,
        // which just fails with EBADF.
        const int handle = handle_;
        handle_ = -1;
        return ::close(handle) == 0;
    }

private:
    int handle_;
};

// Called after every chunk with the bytes copied so far; false stops the copy.
bool copyProgressRoutine(ILongProcessListener* listener, uint64_t transferred)
{
    if (listener == nullptr) {
        return true;
    }
    // Tested before the counters move, so the chunk that meets a cancel is written but no longer
    // reported.
    if (listener->cancel) {
        return false;
    }
    listener->current = transferred;
    listener->onProgress();
    return true;
}

// Loops because write may take less than it is offered: of 1000 bytes it may take 600, then data
// moves on by 600 and the remaining 400 are offered again.
bool writeAll(int handle, const char* data, size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(handle, data, count);
        if (written < 0) {
            // Interrupted by a signal before anything was written: the same bytes are tried again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

// Copies the bytes and the modification time; on failure errno tells why and no partial target stays.
bool copyFileData(const std::wstring& source, const std::wstring& target, ILongProcessListener* listener, bool durable)
{
    if (isSameEntry(source, target)) {
        // Opening the target would truncate the source: the file already is where it should go.
        return true;
    }
    const std::filesystem::path targetPath = platform::fsPath(target);
    // The source is opened and checked before the target is touched: an unreadable source must not
    // create an empty target or truncate an existing one.
    Descriptor in(platform::openRegularFile(platform::fsPath(source), O_RDONLY));
    struct stat info { };
    if (!in.valid() || fstat(in.get(), &info) != 0) {
        return false;
    }
    Descriptor out(::open(targetPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!out.valid()) {
        return false;
    }
    // No larger than the file: a small file's copy would spend more on the pages of the buffer than on its bytes.
    std::vector<char> buffer(std::clamp<size_t>(static_cast<size_t>(info.st_size), 1, copyChunk));
    // The buffer holds 10 bytes for a 10-byte file, 1 for an empty one and 1 MiB for a file of 5
    // MiB. The lower bound of 1 matters: a read into a buffer of size 0 returns 0 and would pass
    // for the end of the file.
    uint64_t transferred = 0;
    bool ok = true;
    for (;;) {
        const ssize_t count = ::read(in.get(), buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // 0 is the end of the file, a negative count a read error. The loop goes by this and not
        // by st_size, which may be outdated if the file changes while it is read.
        if (count <= 0) {
            ok = count == 0;
            break;
        }
        if (!writeAll(out.get(), buffer.data(), static_cast<size_t>(count))) {
            ok = false;
            break;
        }
        transferred += static_cast<uint64_t>(count);
        if (!copyProgressRoutine(listener, transferred)) {
            // The callers put errno into the error record, so a cancel needs a value of its own
            // there instead of whatever an earlier call left.
            errno = ECANCELED;
            ok = false;
            break;
        }
    }
    if (ok) {
        // Set after the last write, which would otherwise move the modification time again, and
        // before the sync, so that a durable copy has its times on the disc too. A failure to set
        // them does not fail the copy.
        const struct timespec times[2] = { info.st_atim, info.st_mtim };
        futimens(out.get(), times);
        // A close that fails makes the copy fail as well. If fsync fails, close is skipped here
        // and done in the cleanup below.
        ok = (!durable || fsync(out.get()) == 0) && out.close();
    }
    if (!ok) {
        // close and unlink may overwrite errno, but the caller needs the cause of the failure.
        const int error = errno;
        out.close();
        ::unlink(targetPath.c_str());
        errno = error;
    }
    return ok;
}

// Moves a finished file from current to done. With done at 100 and a 50-byte file just copied,
// current goes from 50 to 0 and done to 150, so their sum does not jump.
void reportCopied(ILongProcessListener* listener, uint64_t size)
{
    if (listener != nullptr) {
        listener->current = 0;
        listener->done += size;
        listener->onProgress();
    }
}

void recordFailure(FileErrorInfo* errorInfo, int32_t step, std::wstring_view path, int error)
{
    if (errorInfo != nullptr) {
        errorInfo->record(step, std::wstring(path), error);
    }
}

// The source is the target itself (the data disc being the data folder): nothing to copy, and the
// job's progress counts it as done.
bool isAlreadyInPlace(std::wstring_view from, std::wstring_view to, ILongProcessListener* listener)
{
    if (!isSameEntry(from, to)) {
        return false;
    }
    // Measured through addPathSize because the entry may be a file or a whole tree.
    uint64_t size = 0;
    addPathSize(size, from);
    reportCopied(listener, size);
    return true;
}

} // namespace

int32_t copyFile(
    std::wstring_view source, std::wstring_view target, ILongProcessListener* listener, FileErrorInfo* errorInfo)
{
    if (!copyFileData(std::wstring(source), std::wstring(target), listener, false)) {
        recordFailure(errorInfo, FileErrorInfo::SingleFileCopy, target, errno);
        return InterfaceError::Write;
    }
    reportCopied(listener, fileSize(source));
    return InterfaceError::NoError;
}

// Works depth first: each subfolder is made, then filled by a recursive call, and the first
// failure ends the whole copy, with what was copied so far left in target. A cancel seen between
// two entries gives 0, one seen inside a file gives Write, so a caller that gets 0 must still ask
// the listener whether the tree is complete.
int32_t copyDirectoryTree(
    std::wstring_view source, std::wstring_view target, ILongProcessListener* listener, FileErrorInfo* errorInfo)
{
    if (isAlreadyInPlace(source, target, listener)) {
        return InterfaceError::NoError;
    }
    std::vector<DirEntry> entries;
    const int32_t listed = listDirectory(entries, source, L"*");
    if (listed != InterfaceError::NoError) {
        recordFailure(errorInfo, FileErrorInfo::FolderListing, target, errno);
        return listed;
    }
    for (const DirEntry& entry : entries) {
        if (isCancelled(listener)) {
            return InterfaceError::NoError;
        }
        if (entry.isSymlink) {
            continue;
        }
        const std::wstring from = pathJoin(source, entry.name);
        const std::wstring to = pathJoin(target, entry.name);
        if (entry.isDirectory) {
            // makeDirectory gives ItemExists for a subfolder that is already in target, which ends
            // the copy: below the top, folders are not merged, while files of the same name are
            // overwritten.
            const int32_t code = makeDirectory(to);
            if (code != InterfaceError::NoError) {
                recordFailure(errorInfo, FileErrorInfo::SubFolderCreation, target, errno);
                return code;
            }
            const int32_t copied = copyDirectoryTree(from, to, listener, errorInfo);
            if (copied != InterfaceError::NoError) {
                return copied;
            }
        } else {
            if (!copyFileData(from, to, listener, false)) {
                recordFailure(errorInfo, FileErrorInfo::FileCopyInTree, to, errno);
                return InterfaceError::Write;
            }
            reportCopied(listener, entry.size);
        }
    }
    return InterfaceError::NoError;
}

int32_t copyEntry(std::wstring_view from, std::wstring_view to, ILongProcessListener* listener,
    FileErrorInfo* errorInfo, const BeforePlacing& beforePlacing)
{
    // Replacing the target would destroy the source.
    if (isAlreadyInPlace(from, to, listener)) {
        return InterfaceError::NoError;
    }
    // Until replace() is called the copy lives under a path of its own, so the early returns below
    // leave the target untouched.
    FreshEntry copy { std::wstring(to) };
    int32_t code = InterfaceError::NoError;
    if (isExistingFile(from)) {
        code = copyFile(from, copy.path(), listener, errorInfo);
    } else {
        code = copy.makeFolder();
        if (code == InterfaceError::NoError) {
            code = copyDirectoryTree(from, copy.path(), listener, errorInfo);
        }
    }
    // The cancel needs its own test: copyDirectoryTree returns 0 when cancelled between entries,
    // and without it a partial tree would take the target's name.
    if (code != InterfaceError::NoError || isCancelled(listener)) {
        return code;
    }
    if (beforePlacing) {
        code = beforePlacing(copy.path());
        if (code != InterfaceError::NoError) {
            return code;
        }
    }
    return copy.replace();
}

// Takes one of two ways. Without an earlier target there is nothing to preserve and FreshEntry
// does the placing; with one, the old file stays reachable as file or backup until the new one has
// the name. Failures of copying and renaming all come back as Write.
int32_t copyFileSafely(std::wstring_view source, std::wstring_view target, ILongProcessListener* listener)
{
    const std::wstring file(target);
    if (!pathExists(file)) {
        // Not under the ".tmp" name: the recovery would give a copy cut short the target's name.
        FreshEntry copy { file };
        if (copyFile(source, copy.path(), listener, nullptr) != InterfaceError::NoError) {
            return InterfaceError::Write;
        }
        return copy.replace() == InterfaceError::NoError ? InterfaceError::NoError : InterfaceError::Write;
    }
    // Settles what an interrupted run left. As the file exists here, this removes stale side
    // files, so the renames below start without them.
    recoverSafeCopy(file);
    const std::wstring temporary = file + names::temporarySuffix;
    const std::wstring backup = file + names::backupSuffix;
    int32_t code = InterfaceError::Write;
    // Durable: the bytes are synced before any rename, so the new name cannot reach the disc ahead
    // of its content.
    if (copyFileData(std::wstring(source), temporary, listener, true)) {
        reportCopied(listener, fileSize(source));
        // The renames are on the disc before the old file goes, and before the caller deletes the source.
        if (movePath(file, backup) == InterfaceError::NoError && movePath(temporary, file) == InterfaceError::NoError
            && platform::syncFolderOf(platform::fsPath(file))) {
            deleteFile(backup, nullptr);
            code = InterfaceError::NoError;
        }
    }
    // Cleans up whichever step failed. If the first rename failed, the file is still there and the
    // temporary goes; if the second failed, the file is missing and the backup gets its name back.
    // After success there is nothing left to do.
    recoverSafeCopy(file);
    return code;
}

// Decides from which of the three names exist. File present: the side files are leftovers and go.
// File missing but backup present: the run stopped between the two renames, so the old file
// returns and the temporary is dropped. Only the temporary present: it takes the name. With none
// of them it does nothing, so calling it again is harmless.
void recoverSafeCopy(std::wstring_view target)
{
    const std::wstring file(target);
    const std::wstring temporary = file + names::temporarySuffix;
    const std::wstring backup = file + names::backupSuffix;
    if (pathExists(file)) {
        for (const std::wstring& leftover : { temporary, backup }) {
            if (pathExists(leftover)) {
                deleteFile(leftover, nullptr);
            }
        }
    } else if (pathExists(backup)) {
        deleteFile(temporary, nullptr);
        movePath(backup, file);
    } else if (pathExists(temporary)) {
        movePath(temporary, file);
    }
}

} // namespace k6200
