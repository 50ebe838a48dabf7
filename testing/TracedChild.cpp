/*
 * Runs work in a forked child under ptrace, which stops it at the entry and at the exit of each
 * system call. At an entry runTraced copies the call's number and arguments into a TracedCall,
 * gives it to onCall, and then lets the child go on, kills it or makes the call fail. The
 * TracedCall methods read the child's memory and its /proc folder, so they belong inside onCall,
 * while the child is stopped. The register names are those of x86-64.
 */
#include "testing/TracedChild.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

std::string TracedCall::pathArgument(int i) const
{
    std::string path;
    // PTRACE_PEEKDATA gives one long at a time: for "/tmp/abc.txt" the first 8 bytes are
    // "/tmp/abc", the next hold ".txt" and the ending zero. PATH_MAX ends the loop when no zero
    // turns up.
    for (uint64_t address = args[static_cast<size_t>(i)]; path.size() < PATH_MAX; address += sizeof(long)) {
        // The word itself is the return value, so -1 may be real data and only errno tells a
        // failure; it must be cleared before each read. At an unreadable address the text read so
        // far is returned, which is empty for a null pointer.
        errno = 0;
        const long word = ::ptrace(PTRACE_PEEKDATA, child, address, nullptr);
        if (errno != 0) {
            break;
        }
        char bytes[sizeof word];
        std::memcpy(bytes, &word, sizeof word);
        for (char c : bytes) {
            if (c == '\0') {
                return path;
            }
            path += c;
        }
    }
    return path;
}

std::string TracedCall::descriptorPath(int i) const
{
    const std::string link = "/proc/" + std::to_string(child) + "/fd/" + std::to_string(args[static_cast<size_t>(i)]);
    char target[PATH_MAX];
    // readlink writes no ending zero, so the string is built from the length. A descriptor that is
    // not open gives an empty string.
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}

std::string TracedCall::renamedTo() const
{
    switch (number) {
    case SYS_rename:
        return pathArgument(1);
    case SYS_renameat:
    case SYS_renameat2:
        return pathArgument(3);
    default:
        return {};
    }
}

bool TracedCall::changesFile() const
{
    switch (number) {
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_pwritev2: {
        // Not a write into a pipe, a socket or a terminal, which the process's own threads and
        // libraries may make at any time.
        struct stat info { };
        const std::string link = "/proc/" + std::to_string(child) + "/fd/" + std::to_string(args[0]);
        // stat follows the /proc link to the open file itself, so this works even when the file's
        // name is already gone.
        return ::stat(link.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
    case SYS_truncate:
    case SYS_ftruncate:
    case SYS_fallocate:
    case SYS_rename:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_unlink:
    case SYS_unlinkat:
    case SYS_rmdir:
    case SYS_mkdir:
    case SYS_mkdirat:
    case SYS_creat:
        return true;
    case SYS_open:
        // Opening an existing file just for writing does not count; the writes into it do. The
        // flags are argument 1 of open and argument 2 of openat.
        return (args[1] & (O_CREAT | O_TRUNC)) != 0;
    case SYS_openat:
        return (args[2] & (O_CREAT | O_TRUNC)) != 0;
    default:
        return false;
    }
}

int runTraced(const std::function<int()>& work, const std::function<TraceStep(const TracedCall&)>& onCall)
{
    const pid_t child = ::fork();
    // The SIGSTOP holds the child until the parent has set its options, so that no call of work is
    // missed. _exit skips the exit handlers and static destructors copied from the parent. Only
    // the low 8 bits of work's result survive: 256 arrives as 0.
    if (child == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        ::_exit(work());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        return -1;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int passOn = 0;
    bool failing = false;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, child, nullptr, passOn);
        passOn = 0;
        if (::waitpid(child, &status, 0) != child) {
            return -1;
        }
        if (WIFEXITED(status)) {
            return WEXITSTATUS(status);
        }
        if (WIFSIGNALED(status)) {
            return -1;
        }
        // PTRACE_O_TRACESYSGOOD adds 0x80 to the signal of a system call stop, so SIGTRAP, 5,
        // shows as 0x85. Any other stop is taken as a signal meant for the child and handed on
        // once at the next resume; without that the child would never get it.
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            passOn = WSTOPSIG(status);
            continue;
        }
        __ptrace_syscall_info info {};
        ::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof(info), &info);
        // Each call stops the child twice, and onCall sees only the entry. The exit matters just
        // for a call that is to fail.
        if (info.op != PTRACE_SYSCALL_INFO_ENTRY) {
            if (failing) {
                // The skipped call's result.
                failing = false;
                user_regs_struct registers {};
                ::ptrace(PTRACE_GETREGS, child, nullptr, &registers);
                // The kernel returns an error as its negative number in rax; the C library turns
                // -EIO into -1 with errno set to EIO.
                registers.rax = static_cast<unsigned long long>(-EIO);
                ::ptrace(PTRACE_SETREGS, child, nullptr, &registers);
            }
            continue;
        }
        TracedCall call;
        call.child = child;
        call.number = static_cast<int64_t>(info.entry.nr);
        for (size_t i = 0; i < call.args.size(); ++i) {
            call.args[i] = info.entry.args[i];
        }
        const TraceStep step = onCall(call);
        // The child is still at the entry, so the call never takes effect. The waitpid collects
        // the killed child, which would otherwise remain as a zombie.
        if (step == TraceStep::Kill) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        if (step == TraceStep::Fail) {
            // Call number -1 runs nothing; the exit stop then gives the error.
            failing = true;
            user_regs_struct registers {};
            ::ptrace(PTRACE_GETREGS, child, nullptr, &registers);
            // orig_rax holds the number of the call about to run, while rax is for its result.
            registers.orig_rax = static_cast<unsigned long long>(-1);
            ::ptrace(PTRACE_SETREGS, child, nullptr, &registers);
        }
    }
}

} // namespace testing_support
