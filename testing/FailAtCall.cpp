/*
 * Injects a single I/O failure into a piece of work: runFailingAt gives runTraced a callback that
 * counts the system calls a predicate picks, while readsFrom and writesTo serve as such
 * predicates, matching call number and file path.
 */
#include "testing/FailAtCall.h"

#include <sys/syscall.h>

namespace testing_support {

namespace {

bool onFile(const TracedCall& call, std::string_view part)
{
    return call.descriptorPath(0).find(part) != std::string::npos;
}

} // namespace

bool readsFrom(const TracedCall& call, std::string_view part)
{
    switch (call.number) {
    case SYS_read:
    case SYS_pread64:
    case SYS_readv:
    case SYS_preadv:
    case SYS_preadv2:
        return onFile(call, part);
    default:
        return false;
    }
}

bool writesTo(const TracedCall& call, std::string_view part)
{
    switch (call.number) {
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_pwritev2:
        return onFile(call, part);
    default:
        return false;
    }
}

int runFailingAt(
    int n, const std::function<bool(const TracedCall&)>& picks, const std::function<int()>& work, bool& failed)
{
    int picked = 0;
    failed = false;
    return runTraced(work, [&](const TracedCall& call) {
        // Only picked calls are counted: with n = 3 two of them pass, the third fails, and later
        // ones pass again.
        if (picks(call) && ++picked == n) {
            failed = true;
            return TraceStep::Fail;
        }
        return TraceStep::Go;
    });
}

} // namespace testing_support
