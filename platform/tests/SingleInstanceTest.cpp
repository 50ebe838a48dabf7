#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "testing/TempDir.h"

namespace {

// Whether another process could take the lock now.
bool freeForAnotherProcess(const std::filesystem::path& folder)
{
    const pid_t child = fork();
    if (child == 0) {
        platform::SingleInstanceLock lock;
        _exit(lock.acquire("K6200_RUNNING", folder) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(SingleInstance, OneProcessHoldsTheLockUntilItLetsGo)
{
    testing_support::TempDir dir;
    EXPECT_TRUE(freeForAnotherProcess(dir.path()));
    {
        platform::SingleInstanceLock lock;
        ASSERT_TRUE(lock.acquire("K6200_RUNNING", dir.path()));
        EXPECT_FALSE(freeForAnotherProcess(dir.path()));
    }
    EXPECT_TRUE(freeForAnotherProcess(dir.path()));
}

TEST(SingleInstance, ACrashedHolderLeavesNoLock)
{
    testing_support::TempDir dir;
    const pid_t holder = fork();
    if (holder == 0) {
        platform::SingleInstanceLock lock;
        lock.acquire("K6200_RUNNING", dir.path());
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_TRUE(freeForAnotherProcess(dir.path()));
}

TEST(SingleInstance, AMissingFolderRefusesTheLock)
{
    platform::SingleInstanceLock lock;
    EXPECT_FALSE(lock.acquire("K6200_RUNNING", "/no/such/folder"));
}
