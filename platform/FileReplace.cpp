#include "platform/FileReplace.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/NameHash.h"

namespace platform {

namespace {

// A temporary file is named ".<stem>.~replacing-<pid>-<n>": hidden, and of a form nobody gives a
// file of their own, so that what a stopped process left is never mistaken for a user's file.
constexpr std::string_view temporaryTag = ".~replacing-";

// What a temporary name adds to its stem at most: the dot, the tag, and a process id and a counter
// of any size.
constexpr size_t temporaryExtra = 1 + temporaryTag.size() + (std::numeric_limits<pid_t>::digits10 + 1) + 1
    + (std::numeric_limits<unsigned>::digits10 + 1);

// The file's name, or where its temporary names would pass the system's limit on a name, its start
// ended by a hash of the whole name: a file has one stem, and files that start alike have their own.
std::string temporaryStem(const std::string& file)
{
    if (file.size() + temporaryExtra <= NAME_MAX) {
        return file;
    }
    const std::string hash = nameHash(file);
    size_t kept = NAME_MAX - temporaryExtra - hash.size();
    // Not within a character: the stem stays valid UTF-8 where the name is.
    while (kept > 0 && (static_cast<unsigned char>(file[kept]) & 0xC0) == 0x80) {
        --kept;
    }
    return file.substr(0, kept) + hash;
}

std::string temporaryName(const std::string& file, pid_t pid, unsigned n)
{
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about a chain of + on a literal.
    std::string name = ".";
    name += temporaryStem(file);
    name += temporaryTag;
    name += std::to_string(pid);
    name += '-';
    name += std::to_string(n);
    return name;
}

// The process id in the name of a temporary file; 0 for any other name.
pid_t temporaryOwner(std::string_view name)
{
    const size_t tag = name.rfind(temporaryTag);
    if (tag == std::string_view::npos || tag < 2 || name.front() != '.') {
        return 0;
    }
    const char* first = name.data() + tag + temporaryTag.size();
    const char* last = name.data() + name.size();
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(first, last, pid);
    if (error != std::errc() || end == first || end == last || *end != '-' || pid <= 0) {
        return 0;
    }
    const std::string_view number(end + 1, static_cast<size_t>(last - end - 1));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) {
        return 0;
    }
    return pid;
}

// A temporary file of a process that no longer runs: it was stopped mid-way.
bool leftBehind(std::string_view name)
{
    const pid_t owner = temporaryOwner(name);
    return owner != 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH;
}

// Creates a file that did not exist beside the target; its name is unique within the process
// and, through the process id, between processes.
int createSibling(const std::filesystem::path& file, std::string& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporarySibling(file).string();
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// The temporaries in the folder whose name, without the dot and the tag, is wanted, of processes
// that no longer run.
template <typename Wanted>
std::vector<std::filesystem::path> leftovers(const std::filesystem::path& folder, Wanted wanted)
{
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const size_t tag = name.rfind(temporaryTag);
        if (tag == std::string::npos || tag < 2 || name.front() != '.') {
            continue;
        }
        if (wanted(std::string_view(name).substr(1, tag - 1)) && leftBehind(name)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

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

std::filesystem::path folderOf(const std::filesystem::path& entry)
{
    return entry.has_parent_path() ? entry.parent_path() : std::filesystem::path(".");
}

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
    failure = ReplaceFailure::Create;
    // A name longer than the system takes cannot be created, though its shortened temporary could.
    if (file.empty() || file.filename().string().size() > NAME_MAX) {
        return false;
    }
    std::error_code ignored;
    for (const std::filesystem::path& leftover : leftoversOf(file)) {
        std::filesystem::remove(leftover, ignored);
    }
    std::string temporary;
    int fd = createSibling(file, temporary);
    if (fd < 0) {
        return false;
    }
    failure = ReplaceFailure::Write;
    struct stat old { };
    bool ok = true;
    if (::stat(file.c_str(), &old) == 0) {
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself is only durable once the folder is synced; a failure there is not a
    // failure of the replacement, which has already happened.
    syncFolderOf(file);
    failure = ReplaceFailure::None;
    return true;
}

std::vector<std::filesystem::path> leftoversOf(const std::filesystem::path& file)
{
    const std::string whole = file.filename().string();
    const std::string stem = temporaryStem(whole);
    return leftovers(folderOf(file), [&](std::string_view named) { return named == stem || named == whole; });
}

std::vector<std::filesystem::path> leftoversIn(const std::filesystem::path& folder)
{
    return leftovers(folder, [](std::string_view) { return true; });
}

std::filesystem::path temporarySibling(const std::filesystem::path& file)
{
    static std::atomic<unsigned> counter { 0 };
    return file.parent_path() / temporaryName(file.filename().string(), ::getpid(), counter++);
}

bool isTemporaryName(std::string_view name)
{
    return temporaryOwner(name) != 0;
}

std::vector<std::filesystem::path> removeLeftoversBelow(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> removed;
    std::error_code error;
    std::filesystem::recursive_directory_iterator walk(
        folder, std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && walk != std::filesystem::recursive_directory_iterator(); walk.increment(error)) {
        std::error_code ignored;
        const bool file = std::filesystem::is_regular_file(walk->symlink_status(ignored));
        if (file && leftBehind(walk->path().filename().string()) && std::filesystem::remove(walk->path(), ignored)) {
            removed.push_back(walk->path());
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
    return !error && syncEntry(entry, O_DIRECTORY | O_NOFOLLOW);
}

} // namespace platform
