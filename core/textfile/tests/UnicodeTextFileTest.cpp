/*
 * Checks that files in several encodings are brought to little-endian UTF-16 with a mark, and that
 * the reader and writer class agrees with that form. Most tests write raw bytes, run one operation
 * and compare bytes or text. Further tests cover the state an object keeps after a failed open and
 * the creation of missing files.
 */
#include "core/textfile/UnicodeTextFile.h"

#include <gtest/gtest.h>

#include "testing/TempDir.h"

using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;
using Bytes = std::vector<unsigned char>;

TEST(UnicodeTextFile, ConvertsAn8BitFileOnceToUtf16leWithTheMark)
{
    TempDir dir;
    auto file = dir / "Orv.cfg";
    // Windows-1252: 0xE9 is e acute, 0x80 the euro sign.
    writeBytes(file, { '[', 'a', ']', '\r', '\n', 'k', '=', 0xE9, 0x80 });
    ASSERT_TRUE(convertToUnicode(file, 0));
    // The mark comes first, then two bytes per character, low byte first: 0xE9 becomes E9 00, and
    // 0x80 becomes U+20AC, stored as AC 20.
    const Bytes golden = { 0xFF, 0xFE, '[', 0, 'a', 0, ']', 0, '\r', 0, '\n', 0, 'k', 0, '=', 0, 0xE9, 0, 0xAC, 0x20 };
    EXPECT_EQ(readBytes(file), golden);

    // Holds the last write time. Equal bytes alone would not show whether the second call wrote
    // the file again.
    auto inode = std::filesystem::last_write_time(file);
    ASSERT_TRUE(convertToUnicode(file, 0));
    EXPECT_EQ(readBytes(file), golden);
    EXPECT_EQ(std::filesystem::last_write_time(file), inode) << "a file in the right form is not rewritten";
}

TEST(UnicodeTextFile, ConvertsBigEndianAndUtf8SignedFiles)
{
    TempDir dir;
    auto file = dir / "a.cfg";
    // Both inputs spell the same text: U+010C is 01 0C in big-endian order and C4 8C in UTF-8, and
    // must end up as 0C 01.
    const Bytes golden = { 0xFF, 0xFE, 'k', 0, '=', 0, 0x0C, 0x01 };
    writeBytes(file, { 0xFE, 0xFF, 0, 'k', 0, '=', 0x01, 0x0C });
    ASSERT_TRUE(convertToUnicode(file, 0));
    EXPECT_EQ(readBytes(file), golden);
    writeBytes(file, { 0xEF, 0xBB, 0xBF, 'k', '=', 0xC4, 0x8C });
    ASSERT_TRUE(convertToUnicode(file, 0));
    EXPECT_EQ(readBytes(file), golden);
}

TEST(UnicodeTextFile, OpenReadTakesTheMark)
{
    struct Case {
        const char* name;
        Bytes bytes;
        uint16_t mark;
        std::wstring text;
    };
    // In the little-endian case a zero character follows the "a", and the text ends there,
    // dropping the "b". The one-byte file is too short to hold a mark and must still open as 8-bit
    // text.
    const Case cases[] = {
        { "little-endian", { 0xFF, 0xFE, 'a', 0, 0, 0, 'b', 0 }, UnicodeTextFile::markLittleEndian, L"a" },
        { "big-endian", { 0xFE, 0xFF, 0, 'a', 0, 'b' }, UnicodeTextFile::markBigEndian, L"ab" },
        { "8-bit", { 'a', 0xE9 }, 0, L"a\u00e9" },
        { "one byte", { 'a' }, 0, L"a" },
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(dir / "f.txt", c.bytes);
        UnicodeTextFile file;
        // Code page 1252 is passed for the marked files too. Their expected texts show that the
        // mark wins over it.
        ASSERT_TRUE(file.openRead(dir / "f.txt", 1252));
        EXPECT_EQ(file.byteOrderMark(), c.mark);
        EXPECT_EQ(file.lastError(), 0);
        std::wstring text;
        ASSERT_TRUE(file.readAll(text));
        EXPECT_EQ(text, c.text);
    }
}

TEST(UnicodeTextFile, EmptyRestLeavesTheTextAndFailuresKeepTheCode)
{
    TempDir dir;
    writeBytes(dir / "mark-only.txt", { 0xFF, 0xFE });
    UnicodeTextFile file;
    ASSERT_TRUE(file.openRead(dir / "mark-only.txt", 0));
    std::wstring text = L"unchanged";
    // Nothing follows the mark, so the read succeeds but does not assign to the string.
    ASSERT_TRUE(file.readAll(text));
    EXPECT_EQ(text, L"unchanged");

    // The same object had a file open. A failed open must leave it closed, with code page 0 rather
    // than the 1250 asked for.
    EXPECT_FALSE(file.openRead(dir / "missing.txt", 1250));
    EXPECT_EQ(file.lastError(), InterfaceError::FileDescriptor);
    EXPECT_EQ(file.codePage(), 0);
    EXPECT_FALSE(file.isOpen());
}

TEST(UnicodeTextFile, WritesAndReadsLines)
{
    TempDir dir;
    UnicodeTextFile file;
    ASSERT_TRUE(file.openWrite(dir / "w.txt", 0));
    // The caller supplies the CR LF pairs; the expected bytes add only the mark in front.
    ASSERT_TRUE(file.writeUnicode(L"one\r\n  two \r\n"));
    file.close();
    EXPECT_EQ(readBytes(dir / "w.txt"),
        (Bytes { 0xFF, 0xFE, 'o', 0, 'n', 0, 'e', 0, '\r', 0, '\n', 0, ' ', 0, ' ', 0, 't', 0, 'w', 0, 'o', 0, ' ', 0,
            '\r', 0, '\n', 0 }));
    std::vector<std::wstring> lines;
    ASSERT_TRUE(file.openRead(dir / "w.txt", 0));
    ASSERT_TRUE(file.readLines(lines));
    // Spaces around "two" are trimmed on reading, though the file holds them, and the final CR LF
    // adds no empty line.
    EXPECT_EQ(lines, (std::vector<std::wstring> { L"one", L"two" }));
}

TEST(UnicodeTextFile, EnsureCreatesAMissingFileWithTheMarkOnly)
{
    TempDir dir;
    ASSERT_EQ(ensureUnicodeFile(dir / "new.cfg"), 0);
    EXPECT_EQ(readBytes(dir / "new.cfg"), (Bytes { 0xFF, 0xFE }));
    // A folder in the file's place is an error, and so is a missing parent folder, which is not
    // created.
    EXPECT_NE(ensureUnicodeFile(dir.path()), 0);
    EXPECT_NE(ensureUnicodeFile(dir / "no-folder" / "new.cfg"), 0);
}
