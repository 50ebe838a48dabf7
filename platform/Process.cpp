#include "platform/Process.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

bool sameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// The state letter and the start time of /proc/<pid>/stat. The command field in parentheses may hold
// blanks and parentheses itself, so the fields are counted from its last ')'.
bool readStat(pid_t pid, char& state, uint64_t& startTime)
{
    // Plain reads: a process may end while its file is read, which a stream reports by throwing.
    const int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char buffer[1024];
    const ssize_t got = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    if (got <= 0) {
        return false;
    }
    const std::string text(buffer, static_cast<size_t>(got));
    const size_t commandEnd = text.rfind(')');
    if (commandEnd == std::string::npos) {
        return false;
    }
    std::istringstream fields(text.substr(commandEnd + 1));
    fields >> state;
    // Fields 4 to 21 lie between the state (3) and the start time (22).
    std::string skipped;
    for (int field = 4; field <= 21 && fields >> skipped; ++field) {
    }
    return static_cast<bool>(fields >> startTime);
}

// Reaps a child of ours that has ended; nothing for other processes.
void reapIfEnded(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, WNOHANG);
}

int openProcessDescriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

std::optional<ProcessIdentity> processIdentity(pid_t pid)
{
    const std::string folder = "/proc/" + std::to_string(pid);
    struct stat info {};
    char state = 0;
    ProcessIdentity identity;
    if (stat(folder.c_str(), &info) != 0 || !readStat(pid, state, identity.startTime) || state == 'Z'
        || state == 'X') {
        return std::nullopt;
    }
    std::error_code error;
    identity.executable = std::filesystem::read_symlink(folder + "/exe", error);
    if (error) {
        return std::nullopt;
    }
    // A program replaced on disc while it runs shows with this mark.
    const std::string deleted = " (deleted)";
    std::string text = identity.executable.string();
    if (text.size() > deleted.size() && text.compare(text.size() - deleted.size(), deleted.size(), deleted) == 0) {
        identity.executable = text.substr(0, text.size() - deleted.size());
    }
    identity.pid = pid;
    identity.owner = info.st_uid;
    return identity;
}

std::optional<uint64_t> processStartTime(pid_t pid)
{
    char state = 0;
    uint64_t startTime = 0;
    if (!readStat(pid, state, startTime) || state == 'Z' || state == 'X') {
        return std::nullopt;
    }
    return startTime;
}

std::optional<ProcessIdentity> findProcessByName(std::string_view executableName)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); })) {
            continue;
        }
        struct stat info {};
        if (stat(entry.path().c_str(), &info) != 0 || info.st_uid != getuid()) {
            continue;
        }
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        reapIfEnded(pid);
        auto identity = processIdentity(pid);
        if (identity && sameNameIgnoringCase(identity->executable.filename().string(), executableName)) {
            return identity;
        }
    }
    return std::nullopt;
}

bool isRunning(const ProcessIdentity& process)
{
    reapIfEnded(process.pid);
    const auto now = processIdentity(process.pid);
    return now && *now == process;
}

bool terminate(const ProcessIdentity& process)
{
    const int descriptor = openProcessDescriptor(process.pid);
    if (descriptor < 0) {
        return false;
    }
    bool done = false;
    // While the descriptor is open the pid cannot be given to another process.
    if (isRunning(process)) {
#ifdef SYS_pidfd_send_signal
        done = syscall(SYS_pidfd_send_signal, descriptor, SIGKILL, nullptr, 0) == 0;
#endif
    }
    close(descriptor);
    return done;
}

std::optional<ProcessIdentity> spawnProgram(const std::vector<std::string>& command)
{
    if (command.empty()) {
        return std::nullopt;
    }
    std::vector<char*> arguments;
    for (const auto& argument : command) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int result = posix_spawn(&pid, command[0].c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        return std::nullopt;
    }
    // glibc reports a failed exec as the result, so the child runs the program by now; it may
    // even have ended already, which still counts as started.
    ProcessIdentity identity;
    char state = 0;
    identity.pid = pid;
    identity.owner = getuid();
    identity.executable = std::filesystem::weakly_canonical(command[0]);
    readStat(pid, state, identity.startTime);
    return identity;
}

bool waitForChild(pid_t child, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child || (done < 0 && errno == ECHILD)) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool RunningProcess::find(std::string_view executableName)
{
    process_ = findProcessByName(executableName);
    return process_.has_value();
}

bool RunningProcess::start(const std::vector<std::string>& command)
{
    process_ = spawnProgram(command);
    return process_.has_value();
}

bool RunningProcess::isRunning() const { return process_ && platform::isRunning(*process_); }

bool RunningProcess::terminate() const { return process_ && platform::terminate(*process_); }

} // namespace platform
