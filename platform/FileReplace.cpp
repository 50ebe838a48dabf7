#include "platform/FileReplace.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

// The process id in the name of a sibling ("<file>.~<pid>-<n>"); 0 for any other name.
pid_t siblingOwner(const std::string& name, const std::string& prefix)
{
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
        return 0;
    }
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(first, last, pid);
    if (error != std::errc() || end == first || end == last || *end != '-' || pid <= 0) {
        return 0;
    }
    return pid;
}

// Siblings that a process which no longer runs left behind when it was stopped mid-way.
void removeLeftovers(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const std::string prefix = file.filename().string() + ".~";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const pid_t owner = siblingOwner(entry.path().filename().string(), prefix);
        if (owner != 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

// Creates a file that did not exist beside the target; its name is unique within the process
// and, through the process id, between processes.
int createSibling(const std::filesystem::path& file, std::string& name)
{
    static std::atomic<unsigned> counter { 0 };
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = file.string() + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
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
    if (file.empty()) {
        return false;
    }
    removeLeftovers(file);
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
    syncFolder(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
    failure = ReplaceFailure::None;
    return true;
}

bool syncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace platform
