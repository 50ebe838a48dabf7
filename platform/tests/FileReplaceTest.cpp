#include "platform/FileReplace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testing/TempDir.h"

using testing_support::entryNames;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

// The id of a process that has ended.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

TEST(FileReplace, ReplacesTheContentAndKeepsTheMode)
{
    TempDir dir;
    writeBytes(dir / "file", { 'o', 'l', 'd' });
    ::chmod((dir / "file").c_str(), 0640);
    ASSERT_TRUE(platform::replaceFile(dir / "file", "new content"));
    const auto bytes = readBytes(dir / "file");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new content");
    struct stat info { };
    ASSERT_EQ(::stat((dir / "file").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "file" });

    platform::ReplaceFailure failure = platform::ReplaceFailure::None;
    EXPECT_FALSE(platform::replaceFile(dir / "missing" / "file", "x", failure));
    EXPECT_EQ(failure, platform::ReplaceFailure::Create);
}

TEST(FileReplace, RemovesWhatAStoppedProcessLeftBesideTheFile)
{
    TempDir dir;
    const std::string stale = "file.~" + std::to_string(endedProcess()) + "-0";
    const std::string running = "file.~1-3"; // the first process runs as long as the system
    for (const std::string& name : { stale, running, std::string("file.~x-1"), std::string("other.~999999-1") }) {
        writeBytes(dir / name, { 'x' });
    }
    ASSERT_TRUE(platform::replaceFile(dir / "file", "new"));
    EXPECT_EQ(entryNames(dir.path()), (std::vector<std::string> { "file", "file.~1-3", "file.~x-1", "other.~999999-1" }));
}

TEST(FileReplace, RemovesWhatStoppedProcessesLeftBelowAFolderWithoutLeavingIt)
{
    TempDir dir;
    const std::string ended = std::to_string(endedProcess());
    const auto inside = dir / "inside";
    const auto outside = dir / "outside";
    std::filesystem::create_directories(inside / "sub");
    std::filesystem::create_directories(outside);
    const std::vector<std::filesystem::path> leftovers { inside / ("a.~" + ended + "-0"),
        inside / "sub" / ("b.~" + ended + "-7") };
    for (const auto& file : leftovers) {
        writeBytes(file, { 'x' });
    }
    for (const auto& file : { inside / "a.~1-0", inside / ("a.~" + ended + "-0x"), outside / ("c.~" + ended + "-0") }) {
        writeBytes(file, { 'x' });
    }
    std::filesystem::create_directory_symlink(outside, inside / "link");
    std::filesystem::create_symlink(outside / ("c.~" + ended + "-0"), inside / ("d.~" + ended + "-0"));

    auto removed = platform::removeLeftoversBelow(inside);
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, leftovers);
    EXPECT_EQ(entryNames(inside),
        (std::vector<std::string> { "a.~1-0", "a.~" + ended + "-0x", "d.~" + ended + "-0", "link", "sub" }));
    EXPECT_EQ(entryNames(outside), std::vector<std::string> { "c.~" + ended + "-0" });
}
