#include "platform/Process.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

namespace {

// A copy of sleep under a name of the test's own.
std::filesystem::path sleeperCopy(const testing_support::TempDir& dir)
{
    const auto program = dir / "Orv_Test_Sleeper";
    std::filesystem::copy_file("/bin/sleep", program);
    return program;
}

TEST(Process, FindsByNameIgnoringCaseAndKillsOnlyTheVeryProcess)
{
    testing_support::TempDir dir;
    const auto program = sleeperCopy(dir);
    const auto started = platform::spawnProgram({ program.string(), "60" });
    ASSERT_TRUE(started.has_value());
    EXPECT_EQ(started->executable, std::filesystem::canonical(program));
    const auto found = platform::findProcessByName("orv_test_SLEEPER");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, *started);
    EXPECT_TRUE(platform::isRunning(*found));

    // The same pid with another start time is another process: it is neither running nor killed.
    auto reused = *found;
    reused.startTime += 1;
    EXPECT_FALSE(platform::isRunning(reused));
    EXPECT_FALSE(platform::terminate(reused));
    auto otherProgram = *found;
    otherProgram.executable = "/bin/true";
    EXPECT_FALSE(platform::terminate(otherProgram));
    EXPECT_TRUE(platform::isRunning(*found));

    EXPECT_TRUE(platform::terminate(*found));
    EXPECT_TRUE(testing_support::waitUntil([&] { return !platform::isRunning(*found); }));
    EXPECT_FALSE(platform::findProcessByName("Orv_Test_Sleeper").has_value());
}

TEST(Process, StartsWithoutAShellAndWaitsBounded)
{
    EXPECT_FALSE(platform::spawnProgram({ "/nonexistent/program" }).has_value());
    // The argument reaches the program as it is: no shell reads the semicolon.
    const auto quick = platform::spawnProgram({ "/bin/true", "0; reboot" });
    ASSERT_TRUE(quick.has_value());
    EXPECT_TRUE(platform::waitForChild(quick->pid, std::chrono::seconds(60)));
    const auto slow = platform::spawnProgram({ "/bin/sleep", "60" });
    ASSERT_TRUE(slow.has_value());
    EXPECT_FALSE(platform::waitForChild(slow->pid, std::chrono::milliseconds(50)));
    EXPECT_TRUE(platform::terminate(*slow));
    EXPECT_TRUE(platform::waitForChild(slow->pid, std::chrono::seconds(60)));
}

} // namespace
