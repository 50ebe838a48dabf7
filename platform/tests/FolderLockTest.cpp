/*
 * Takes a folder lock and checks it against two rivals, a forked child process and a second lock
 * object in the same process. The lock goes with its object: once the inner scope ends, the same
 * child probe succeeds.
 */
#include "platform/FolderLock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "testing/TempDir.h"

namespace {

// Whether another process could lock the folder now.
bool freeForAnotherProcess(const std::filesystem::path& folder)
{
    const pid_t child = fork();
    if (child == 0) {
        platform::FolderLock lock;
        // The child reports through its exit code and leaves by _exit, so the test runner's exit
        // handlers and buffers inherited by the fork are not run or flushed twice.
        _exit(lock.acquire(folder) == platform::FolderLock::Acquired ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(FolderLock, OneProcessHoldsAFolderAndLeavesNothingInIt)
{
    testing_support::TempDir dir;
    {
        platform::FolderLock lock;
        ASSERT_EQ(lock.acquire(dir.path()), platform::FolderLock::Acquired);
        EXPECT_FALSE(freeForAnotherProcess(dir.path()));
        platform::FolderLock second;
        EXPECT_EQ(second.acquire(dir.path()), platform::FolderLock::HeldByAnother);
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the folder itself is locked";
    }
    EXPECT_TRUE(freeForAnotherProcess(dir.path()));

    platform::FolderLock missing;
    EXPECT_EQ(missing.acquire(dir.path() / "gone"), platform::FolderLock::Failed);
    EXPECT_NE(missing.failure().find("gone"), std::string::npos) << missing.failure();
}
