/*
 * Runs programs from argument lists: runProgram waits and returns the exit code, or -1 when
 * nothing could be started, while startProgram reports only whether the start worked.
 */
#include "platform/ProgramStart.h"

#include <gtest/gtest.h>

#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

TEST(ProgramStart, RunsProgramsWithoutAShellAndReportsTheirExit)
{
    EXPECT_EQ(platform::runProgram({ "true" }), 0);
    EXPECT_EQ(platform::runProgram({ "sh", "-c", "exit 3" }), 3);
    EXPECT_EQ(platform::runProgram({ "/no/such/program" }), -1);
    EXPECT_EQ(platform::runProgram({}), -1);
    // Shell characters in an argument are only text.
    EXPECT_EQ(platform::runProgram({ "test", "a;false", "=", "a;false" }), 0);
}

TEST(ProgramStart, StartsInTheWorkingFolder)
{
    testing_support::TempDir dir;
    ASSERT_TRUE(platform::startProgram({ "touch", "started" }, dir.path()));
    // The program may still be running when startProgram returns, so its file is waited for.
    EXPECT_TRUE(testing_support::waitUntil([&] { return std::filesystem::exists(dir / "started"); }));
    EXPECT_FALSE(platform::startProgram({ "/no/such/program" }, dir.path()));
}
