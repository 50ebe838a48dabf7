/*
 * Checks the line-based text file functions against real files in a temporary folder, comparing
 * exact bytes as well as the lines read back. The first tests fix the encoding chosen on writing
 * and what a read does to the list passed in. The last one interrupts or starves a write at
 * different points and expects one complete version on disc.
 */
#include "core/textfile/TextFileLines.h"

#include <gtest/gtest.h>

#include "testing/FileSizeLimit.h"
#include "testing/KillAtFileChange.h"
#include "testing/TempDir.h"

using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;
using Bytes = std::vector<unsigned char>;
using Lines = std::vector<std::wstring>;

TEST(TextFileLines, WritesThe8BitCodePageWhileEveryCharacterFits)
{
    TempDir dir;
    auto file = dir / "a.txt";
    ASSERT_TRUE(writeTextFile(file, { L"caf\u00e9", L"", L"\u20ac" }));
    // The empty middle line leaves a bare CR LF, and the last line is terminated too. Reading back
    // must not turn that final CR LF into a fourth line.
    EXPECT_EQ(readBytes(file), (Bytes { 'c', 'a', 'f', 0xE9, '\r', '\n', '\r', '\n', 0x80, '\r', '\n' }));
    Lines lines;
    ASSERT_TRUE(readTextFile(file, lines, 1024));
    EXPECT_EQ(lines, (Lines { L"caf\u00e9", L"", L"\u20ac" }));
}

TEST(TextFileLines, FallsBackToSignedUtf8ForOtherCharacters)
{
    TempDir dir;
    auto file = dir / "a.txt";
    ASSERT_TRUE(writeTextFile(file, { L"\u00e9", L"\u010c" }));
    // U+010C has no place in the 8-bit code page, so the whole file changes form: the e acute,
    // 0xE9 in the test above, is now C3 A9.
    EXPECT_EQ(readBytes(file), (Bytes { 0xEF, 0xBB, 0xBF, 0xC3, 0xA9, '\r', '\n', 0xC4, 0x8C, '\r', '\n' }));
    // A successful read appends to the list, while a failed one, tested below, clears it.
    Lines lines = { L"kept" };
    ASSERT_TRUE(readTextFile(file, lines, 1024));
    EXPECT_EQ(lines, (Lines { L"kept", L"\u00e9", L"\u010c" }));
}

TEST(TextFileLines, ReadsUtf16AndEmptiesTheListOnFailure)
{
    TempDir dir;
    // Eight bytes with the mark. A lone LF splits lines, and the last line counts without a
    // terminator.
    writeBytes(dir / "u.txt", { 0xFF, 0xFE, 'a', 0, '\n', 0, 'b', 0 });
    Lines lines;
    ASSERT_TRUE(readTextFile(dir / "u.txt", lines, 1024));
    EXPECT_EQ(lines, (Lines { L"a", L"b" }));
    EXPECT_FALSE(readTextFile(dir / "missing.txt", lines, 1024));
    EXPECT_TRUE(lines.empty());
    lines = { L"kept" };
    EXPECT_FALSE(readTextFile(dir / "u.txt", lines, 7)) << "a file above the bound";
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(writeTextFile(dir / "no-folder" / "a.txt", { L"x" }));
}

// The file is replaced whole, never truncated in place: a crash at any step, or a disc too full for
// the new text, leaves the earlier text as it was.
TEST(TextFileLines, AWriteLeavesTheEarlierFileOrTheNewOneWhole)
{
    TempDir dir;
    const auto file = dir / "a.txt";
    const Lines earlier { L"Belt worn", L"Guard missing" };
    // 200 lines of 26 characters plus CR LF make 5600 bytes against 26 for the earlier text, so a
    // partial write cannot pass for either version.
    const Lines later(200, L"Fan noisy on the drive end");
    ASSERT_TRUE(writeTextFile(file, later));
    const Bytes laterBytes = readBytes(file);
    ASSERT_TRUE(writeTextFile(file, earlier));
    const Bytes earlierBytes = readBytes(file);

    bool killed = true;
    // Each round stops the write one file change later. The loop ends at the first n the write
    // survives, which is why the later text is expected after it.
    for (int n = 1; killed; ++n) {
        // The round before may have left the later text in place, so the starting state is
        // restored.
        ASSERT_TRUE(writeTextFile(file, earlier));
        killed = testing_support::runKilledAtFileChange(n, [&] { writeTextFile(file, later); });
        const Bytes left = readBytes(file);
        EXPECT_TRUE(left == earlierBytes || left == laterBytes) << "change " << n << ": " << left.size() << " bytes";
    }
    EXPECT_EQ(readBytes(file), laterBytes);

    ASSERT_TRUE(writeTextFile(file, earlier));
    {
        // The limit fits the 26 earlier bytes but not the new text. The inner scope ends the limit
        // before the file is checked.
        testing_support::FileSizeLimit full(earlierBytes.size());
        EXPECT_FALSE(writeTextFile(file, later));
    }
    EXPECT_EQ(readBytes(file), earlierBytes);
    // Neither the killed writes nor the failed one may leave a second file behind.
    EXPECT_EQ(testing_support::entryNames(dir.path()), std::vector<std::string> { "a.txt" });
}
