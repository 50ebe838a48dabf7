/*
 * Saves a file by writing a sibling, syncing it, renaming it into place and syncing the folder, in
 * that order. The sibling's name carries a job mark, by which later calls recognise what a stopped
 * job left behind; the clean-up functions share one search for such entries and differ in which
 * names and folders they take. The sync functions also stand alone, for callers that place files
 * or whole trees themselves.
 */
#include "platform/FileReplace.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/SideName.h"

namespace platform {

namespace {

// Creates a file that did not exist beside the target, under a side name of the job.
int createSibling(const std::filesystem::path& file, JobMark& job, std::string& name)
{
    // O_EXCL makes the open fail if the name is taken, and only then is another job mark tried, up
    // to 100 times. Any other error ends the search at once. The caller gets the mark and the name
    // last used.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = job.sideName(file, SideKind::Fresh).string();
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
        job = JobMark();
    }
    return -1;
}

// The fresh entries in the folder whose stem is wanted, of jobs that have stopped and left no plan.
template <typename Wanted>
std::vector<std::filesystem::path> leftovers(const std::filesystem::path& folder, Wanted wanted)
{
    // Decided in two passes: a job's plan may come after its fresh entries in the directory's
    // order, so none is judged before the whole folder has been read.
    std::vector<std::pair<std::filesystem::path, SideName>> fresh;
    std::set<std::string> planned;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::optional<SideName> side = parseSideName(entry.path().filename().string());
        if (side && side->kind == SideKind::Plan) {
            planned.insert(side->job);
        } else if (side && side->kind == SideKind::Fresh && wanted(*side)) {
            fresh.emplace_back(entry.path(), *side);
        }
    }
    std::vector<std::filesystem::path> found;
    for (const auto& [path, side] : fresh) {
        if (planned.count(side.job) == 0 && hasStopped(side, path)) {
            found.push_back(path);
        }
    }
    return found;
}

// A read-only descriptor is enough for fsync, and a folder cannot be opened for writing.
bool syncEntry(const std::filesystem::path& entry, int flags)
{
    const int fd = ::open(entry.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// A bare name such as "a.txt" has no parent path and lies in the current folder.
std::filesystem::path folderOf(const std::filesystem::path& entry)
{
    return entry.has_parent_path() ? entry.parent_path() : std::filesystem::path(".");
}

// A write may take only part of the bytes, so the rest is offered again, also after an
// interruption by a signal. A write of 0 bytes counts as a failure, which keeps the loop from
// spinning.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

bool replaceFile(const std::filesystem::path& file, std::string_view bytes)
{
    ReplaceFailure failure = ReplaceFailure::None;
    return replaceFile(file, bytes, failure);
}

bool replaceFile(const std::filesystem::path& file, std::string_view bytes, ReplaceFailure& failure)
{
    // Set ahead of the steps it stands for, so each early return already carries the right reason.
    failure = ReplaceFailure::Create;
    // A name longer than the system takes cannot be created, though its shortened temporary could.
    if (file.empty() || file.filename().string().size() > NAME_MAX) {
        return false;
    }
    std::error_code ignored;
    // A leftover that cannot be removed does not stop the save.
    for (const std::filesystem::path& leftover : leftoversOf(file)) {
        std::filesystem::remove(leftover, ignored);
    }
    JobMark job;
    std::string temporary;
    int fd = createSibling(file, job, temporary);
    if (fd < 0) {
        return false;
    }
    failure = ReplaceFailure::Write;
    struct stat old { };
    bool ok = true;
    // The mask keeps the permission bits and drops the file type. Without an old file the mode
    // given at creation stands.
    if (::stat(file.c_str(), &old) == 0) {
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    // Synced before the rename: otherwise a power loss could leave the name on a file whose bytes
    // never reached the disc.
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // The close stands on the left of the && so that it runs even after a failed step; its own
    // error fails the save too.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself is only durable once the folder is synced: until then a power loss may
    // still bring back the old file, so a failed sync fails the save although the name is taken.
    if (!syncFolderOf(file)) {
        return false;
    }
    failure = ReplaceFailure::None;
    return true;
}

std::vector<std::filesystem::path> leftoversOf(const std::filesystem::path& file)
{
    const std::string name = file.filename().string();
    return leftovers(folderOf(file), [&](const SideName& side) { return isSideNameOf(side, name); });
}

std::vector<std::filesystem::path> leftoversIn(const std::filesystem::path& folder)
{
    return leftovers(folder, [](const SideName&) { return true; });
}

bool isTemporaryName(std::string_view name)
{
    return parseSideName(name).has_value();
}

std::vector<std::filesystem::path> removeLeftoversBelow(const std::filesystem::path& folder)
{
    // The folders are gathered before anything is deleted, so the walk does not run over entries
    // that are changing. If the walk breaks off, the folders found until then are still cleaned.
    std::vector<std::filesystem::path> folders { folder };
    std::error_code error;
    std::filesystem::recursive_directory_iterator walk(
        folder, std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && walk != std::filesystem::recursive_directory_iterator(); walk.increment(error)) {
        std::error_code ignored;
        if (std::filesystem::is_directory(walk->symlink_status(ignored))) {
            folders.push_back(walk->path());
        }
    }
    std::vector<std::filesystem::path> removed;
    for (const std::filesystem::path& inner : folders) {
        for (const std::filesystem::path& leftover : leftoversIn(inner)) {
            std::error_code ignored;
            // A folder or a link may bear a fresh side name as well; only regular files are
            // removed, and only those really removed are listed.
            if (std::filesystem::is_regular_file(std::filesystem::symlink_status(leftover, ignored))
                && std::filesystem::remove(leftover, ignored)) {
                removed.push_back(leftover);
            }
        }
    }
    return removed;
}

bool syncFolder(const std::filesystem::path& folder)
{
    return syncEntry(folder, O_DIRECTORY);
}

bool syncFolderOf(const std::filesystem::path& entry)
{
    return syncFolder(folderOf(entry));
}

// Calls itself for the entries of a folder and syncs the folder itself last. A link or device
// inside a folder is passed over, but given as the entry itself it yields false.
bool syncTree(const std::filesystem::path& entry)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(entry, error);
    if (std::filesystem::is_regular_file(status)) {
        return syncEntry(entry, O_NOFOLLOW);
    }
    if (!std::filesystem::is_directory(status)) {
        return false;
    }
    std::filesystem::directory_iterator walk(entry, error);
    for (; !error && walk != std::filesystem::directory_iterator(); walk.increment(error)) {
        const std::filesystem::file_status inner = walk->symlink_status(error);
        if ((std::filesystem::is_regular_file(inner) || std::filesystem::is_directory(inner))
            && !syncTree(walk->path())) {
            return false;
        }
    }
    // A listing that broke off fails the whole call, since entries may have been left out.
    return !error && syncEntry(entry, O_DIRECTORY | O_NOFOLLOW);
}

} // namespace platform
