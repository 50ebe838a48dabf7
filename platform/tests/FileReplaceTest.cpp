#include "platform/FileReplace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/WideText.h"
#include "testing/FailAtCall.h"
#include "testing/KillAtFileChange.h"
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

// The name a replacement of the file by the process gives its temporary file.
std::string temporaryOf(const std::string& file, const std::string& pid, const std::string& n)
{
    return "." + file + ".~replacing-" + pid + "-" + n;
}

// The temporary file that a process stopped in the midst of replacing the file left beside it.
std::string leftoverOf(const std::filesystem::path& file)
{
    const auto before = entryNames(file.parent_path());
    EXPECT_TRUE(testing_support::runKilledAtFileChange(2, [&] { platform::replaceFile(file, "new"); }));
    for (const std::string& name : entryNames(file.parent_path())) {
        if (std::find(before.begin(), before.end(), name) == before.end()) {
            return name;
        }
    }
    return {};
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

// A replacement whose folder could not be synced after the rename is not known to be on the disc:
// the save fails, with the new bytes under the name and nothing of the job left beside it.
TEST(FileReplace, AFolderThatCannotBeSyncedAfterTheRenameFailsTheSave)
{
    TempDir dir;
    writeBytes(dir / "file", { 'o', 'l', 'd' });
    const std::string folder = std::filesystem::canonical(dir.path()).string();
    bool failed = false;
    platform::ReplaceFailure failure = platform::ReplaceFailure::None;
    const int code = testing_support::runFailingAt(
        1,
        [&](const testing_support::TracedCall& call) {
            return (call.number == SYS_fsync || call.number == SYS_fdatasync) && call.descriptorPath(0) == folder;
        },
        [&] {
            const bool replaced = platform::replaceFile(dir / "file", "new", failure);
            return replaced ? 0 : failure == platform::ReplaceFailure::Write ? 1 : 2;
        },
        failed);
    ASSERT_TRUE(failed);
    EXPECT_EQ(code, 1);
    const auto bytes = readBytes(dir / "file");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "file" });
}

TEST(FileReplace, RemovesWhatAStoppedProcessLeftBesideTheFile)
{
    TempDir dir;
    const std::string ended = std::to_string(endedProcess());
    const std::string stale = temporaryOf("file", ended, "0");
    // Of the first process, which runs as long as the system; not a number; another file's; and a
    // user's file that only looks alike.
    const std::vector<std::string> kept { temporaryOf("file", "1", "3"), temporaryOf("file", "x", "1"),
        temporaryOf("other", ended, "1"), "file.~" + ended + "-1" };
    for (const std::string& name : kept) {
        writeBytes(dir / name, { 'x' });
    }
    writeBytes(dir / stale, { 'x' });
    ASSERT_TRUE(platform::replaceFile(dir / "file", "new"));
    std::vector<std::string> expected = kept;
    expected.push_back("file");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entryNames(dir.path()), expected);
}

TEST(FileReplace, RemovesWhatStoppedProcessesLeftBelowAFolderWithoutLeavingIt)
{
    TempDir dir;
    const std::string ended = std::to_string(endedProcess());
    const auto inside = dir / "inside";
    const auto outside = dir / "outside";
    std::filesystem::create_directories(inside / "sub");
    std::filesystem::create_directories(outside);
    const std::vector<std::filesystem::path> leftovers { inside / temporaryOf("a", ended, "0"),
        inside / "sub" / temporaryOf("b", ended, "7") };
    for (const auto& file : leftovers) {
        writeBytes(file, { 'x' });
    }
    // A user's files named like a process id and a number are theirs, in any folder.
    const std::vector<std::string> keptInside { temporaryOf("a", "1", "0"), temporaryOf("a", ended, "0x"),
        "a.~" + ended + "-0", "report.~2024-06", ".~replacing-" + ended + "-0" };
    for (const auto& name : keptInside) {
        writeBytes(inside / name, { 'x' });
    }
    writeBytes(inside / "sub" / ("notes.~" + ended + "-1"), { 'x' });
    writeBytes(outside / temporaryOf("c", ended, "0"), { 'x' });
    std::filesystem::create_directory_symlink(outside, inside / "link");
    std::filesystem::create_symlink(outside / temporaryOf("c", ended, "0"), inside / temporaryOf("d", ended, "0"));

    auto removed = platform::removeLeftoversBelow(inside);
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, leftovers);
    std::vector<std::string> expected = keptInside;
    expected.insert(expected.end(), { temporaryOf("d", ended, "0"), "link", "sub" });
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entryNames(inside), expected);
    EXPECT_EQ(entryNames(inside / "sub"), std::vector<std::string> { "notes.~" + ended + "-1" });
    EXPECT_EQ(entryNames(outside), std::vector<std::string> { temporaryOf("c", ended, "0") });
}

TEST(FileReplace, WritesFilesOfNamesAsLongAsTheSystemTakes)
{
    // Up to the longest name whose temporary names fit as they are, then longer ones up to the
    // limit, the last of 2-byte characters.
    std::string twoByte = "x";
    while (twoByte.size() + 2 <= NAME_MAX) {
        twoByte += "\xc3\xa9";
    }
    for (const std::string& name : { std::string(221, 'a'), std::string(222, 'b'), std::string(237, 'c'),
             std::string(NAME_MAX, 'd'), twoByte }) {
        SCOPED_TRACE(name.size());
        TempDir dir;
        for (const std::string content : { "first", "second" }) {
            ASSERT_TRUE(platform::replaceFile(dir / name, content));
            const auto bytes = readBytes(dir / name);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
            EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { name });
        }
    }
    // One byte more is a name the system does not take.
    TempDir dir;
    platform::ReplaceFailure failure = platform::ReplaceFailure::None;
    EXPECT_FALSE(platform::replaceFile(dir / std::string(NAME_MAX + 1, 'e'), "x", failure));
    EXPECT_EQ(failure, platform::ReplaceFailure::Create);
    EXPECT_TRUE(entryNames(dir.path()).empty());
}

TEST(FileReplace, LeftoversOfLongNamesAreEachFilesOwnAndRemoved)
{
    TempDir dir;
    // Two names of the longest kind, of 2-byte characters, that differ only at their ends.
    std::string start = "x";
    while (start.size() + 4 <= NAME_MAX) {
        start += "\xc3\xa9";
    }
    const std::string first = start + "-1";
    const std::string second = start + "-2";
    ASSERT_EQ(first.size(), size_t { NAME_MAX });
    const std::string firstLeftover = leftoverOf(dir / first);
    const std::string secondLeftover = leftoverOf(dir / second);
    ASSERT_FALSE(firstLeftover.empty());
    ASSERT_FALSE(secondLeftover.empty());
    EXPECT_NE(firstLeftover, secondLeftover);
    // Cut between characters, not within one.
    for (const std::string& leftover : { firstLeftover, secondLeftover }) {
        EXPECT_EQ(platform::toUtf8(platform::fromUtf8(leftover)), leftover);
    }
    // The same name of the first process, which runs as long as the system: a user's look-alike.
    const size_t pid = firstLeftover.rfind(".~replacing-") + std::string(".~replacing-").size();
    const std::string lookAlike = firstLeftover.substr(0, pid) + "1-0";
    writeBytes(dir / lookAlike, { 'x' });

    ASSERT_TRUE(platform::replaceFile(dir / first, "new"));
    std::vector<std::string> expected { first, secondLeftover, lookAlike };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entryNames(dir.path()), expected);

    EXPECT_EQ(platform::removeLeftoversBelow(dir.path()), std::vector<std::filesystem::path> { dir / secondLeftover });
    expected = { first, lookAlike };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entryNames(dir.path()), expected);
}
