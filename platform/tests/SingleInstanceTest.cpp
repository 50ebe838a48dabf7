/*
 * Checks that a lock in a folder admits one holder at a time, is freed by its owner's end however
 * that comes, and tells a held lock from one that could not be tried. Forked children play the
 * other process or user and report through their exit status.
 */
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "testing/TempDir.h"

namespace {

// Whether another process could take the lock now.
bool instanceFreeForAnotherProcess(const std::filesystem::path& folder)
{
    // Any lock the child gets ends with the child, so asking does not change the answer for the
    // next caller.
    const pid_t child = fork();
    if (child == 0) {
        platform::SingleInstanceLock lock;
        // _exit skips the destructors and exit handlers inherited from the parent, which must run
        // in the parent alone.
        _exit(lock.acquire("K6200_RUNNING", folder) == platform::SingleInstanceLock::Acquired ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal counts as not free.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(SingleInstance, OneProcessHoldsTheLockUntilItLetsGo)
{
    testing_support::TempDir dir;
    EXPECT_TRUE(instanceFreeForAnotherProcess(dir.path()));
    {
        platform::SingleInstanceLock lock;
        ASSERT_EQ(lock.acquire("K6200_RUNNING", dir.path()), platform::SingleInstanceLock::Acquired);
        EXPECT_FALSE(instanceFreeForAnotherProcess(dir.path()));
        platform::SingleInstanceLock second;
        // Two objects in one process exclude each other as well.
        EXPECT_EQ(second.acquire("K6200_RUNNING", dir.path()), platform::SingleInstanceLock::HeldByAnother)
            << "only a held lock means another instance";
    }
    EXPECT_TRUE(instanceFreeForAnotherProcess(dir.path()));
}

TEST(SingleInstance, ACrashedHolderLeavesNoLock)
{
    testing_support::TempDir dir;
    const pid_t holder = fork();
    if (holder == 0) {
        platform::SingleInstanceLock lock;
        lock.acquire("K6200_RUNNING", dir.path());
        // SIGKILL cannot be caught, so no destructor releases the lock; it has to vanish with the
        // process.
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_TRUE(instanceFreeForAnotherProcess(dir.path()));
}

// A lock that cannot be had is no other instance: the caller learns what failed.
TEST(SingleInstance, ALockFileThatCannotBeOpenedIsAFailureNotAnotherInstance)
{
    testing_support::TempDir dir;
    // Serves to learn the lock file's path. A directory then takes that path, so opening it as a
    // lock file fails.
    platform::SingleInstanceLock probe;
    ASSERT_EQ(probe.acquire("K6200_RUNNING", dir.path()), platform::SingleInstanceLock::Acquired);
    const std::filesystem::path file = probe.file();
    probe.release();
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);

    const struct {
        const char* what;
        std::filesystem::path folder;
    } cases[] = {
        { "missing folder", "/no/such/folder" },
        { "a folder where the lock file belongs", dir.path() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::SingleInstanceLock lock;
        EXPECT_EQ(lock.acquire("K6200_RUNNING", c.folder), platform::SingleInstanceLock::Failed);
        // The message must name the folder, and a colon must set off the reason.
        EXPECT_NE(lock.failure().find(c.folder.string()), std::string::npos) << lock.failure();
        EXPECT_NE(lock.failure().find(": "), std::string::npos) << "the system's reason: " << lock.failure();
    }
}

// Several users share the lock folder: a lock file another user left behind, readable by its owner
// alone, keeps nobody else from running.
TEST(SingleInstance, EachUserHasALockOfTheirOwn)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as a second user";
    }
    testing_support::TempDir dir;
    // The mode of a shared temporary folder: everyone may create files, but the sticky bit keeps
    // users from removing those of others.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    platform::SingleInstanceLock root;
    ASSERT_EQ(root.acquire("K6200_RUNNING", dir.path()), platform::SingleInstanceLock::Acquired);
    root.release();

    const pid_t child = fork();
    if (child == 0) {
        platform::SingleInstanceLock lock;
        // Only the child gives up root. If the change of user fails, && skips the lock and the
        // child reports failure.
        _exit(setuid(65534) == 0 && lock.acquire("K6200_RUNNING", dir.path()) == platform::SingleInstanceLock::Acquired
                ? 0
                : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
