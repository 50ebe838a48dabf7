/*
 * Counts the traced child's file-changing calls and has it killed at the n-th.
 */
#include "testing/KillAtFileChange.h"

#include "testing/TracedChild.h"

namespace testing_support {

bool runKilledAtFileChange(int n, const std::function<void()>& work)
{
    int changes = 0;
    bool killed = false;
    runTraced(
        [&work] {
            work();
            return 0;
        },
        [&](const TracedCall& call) {
            // With n = 2 the first change gets Go, the second Kill.
            killed = call.changesFile() && ++changes == n;
            return killed ? TraceStep::Kill : TraceStep::Go;
        });
    return killed;
}

} // namespace testing_support
