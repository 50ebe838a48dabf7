/*
 * Exercises reading and writing of sectioned key=value files, comparing whole files byte by byte
 * or as decoded text so that an unwanted change anywhere shows up. The plain calls read or rewrite
 * the file at once; while a ProfileSession for that file lives, the same calls work on its pending
 * state, which reaches the disc at commit or at the end of the session. Failure cases check that
 * the old file survives and that no partial copy stays beside it.
 */
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

#include "platform/WideFormat.h"
#include "platform/WideText.h"
#include "testing/FileSizeLimit.h"
#include "testing/TempDir.h"

using namespace platform;
using testing_support::FileSizeLimit;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

using Bytes = std::vector<unsigned char>;

// Keeps zero bytes, since the view carries its length, and turns each char into its unsigned
// value, so "\xE9" compares as 0xE9.
Bytes bytesOf(std::string_view text)
{
    return { text.begin(), text.end() };
}

// Writes the little-endian byte order mark before the text; readUtf16File expects that mark and
// strips it again.
void writeUtf16File(const std::filesystem::path& file, std::wstring_view text)
{
    writeBytes(file, bytesOf("\xFF\xFE" + toUtf16le(text)));
}

std::wstring readUtf16File(const std::filesystem::path& file)
{
    Bytes bytes = readBytes(file);
    EXPECT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    return fromUtf16le(std::string(bytes.begin() + 2, bytes.end()));
}

// Counts the direct entries of the folder. A result of 1 after a failed write shows that no
// temporary copy was left beside the profile.
size_t filesIn(const std::filesystem::path& folder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Shared input with the awkward cases in one place: blanks around "=", a comment between two keys,
// a padded line, and two sections whose names differ only in case.
const wchar_t* const sampleFile = L"; settings of the test bench\r\n"
                                  L"[Globals]\r\n"
                                  L"Screen X = 10\r\n"
                                  L"; keep me\r\n"
                                  L"name=first\r\n"
                                  L"\r\n"
                                  L"[sensor1]\r\n"
                                  L"  Type=ICP  \r\n"
                                  L"\r\n"
                                  L"[GLOBALS]\r\n"
                                  L"name=second\r\n";

} // namespace

TEST(Profile, NewFileHasTheMarkAndUtf16leText)
{
    TempDir dir;
    auto file = dir / "new.cfg";
    ASSERT_TRUE(writeProfileString(file, L"s", L"k", L"v\u00e9"));
    Bytes golden
        = { 0xFF, 0xFE, '[', 0, 's', 0, ']', 0, '\r', 0, '\n', 0, 'k', 0, '=', 0, 'v', 0, 0xE9, 0, '\r', 0, '\n', 0 };
    EXPECT_EQ(readBytes(file), golden);
}

TEST(Profile, LooksUpSectionsAndKeysWithoutCase)
{
    TempDir dir;
    auto file = dir / "a.cfg";
    writeUtf16File(file, sampleFile);

    // Besides the case, this checks that the blanks around "=" in "Screen X = 10" belong to
    // neither the key nor the value.
    EXPECT_EQ(readProfileString(file, L"globals", L"SCREEN x", L"-"), L"10");
    EXPECT_EQ(readProfileString(file, L"SENSOR1", L"type", L"-"), L"ICP");
    // The first of two sections of the same name counts.
    EXPECT_EQ(readProfileString(file, L"Globals", L"name", L"-"), L"first");
    // The file has no such section yet, so the fallback is due; the write further down creates it.
    EXPECT_EQ(readProfileString(file, L"\u00c4rger", L"x", L"-"), L"-");
    EXPECT_TRUE(profileNamesEqual(L"\u010cidlo", L"\u010dIDLO"));
    // A name that is merely a prefix of the other must not match.
    EXPECT_FALSE(profileNamesEqual(L"sensor1", L"sensor10"));

    ASSERT_TRUE(writeProfileString(file, L"\u00c4RGER", L"Key", L"1"));
    EXPECT_EQ(readProfileString(file, L"\u00e4rger", L"KEY", L"-"), L"1");
    // Rewriting under another spelling keeps the spelling first written.
    ASSERT_TRUE(writeProfileString(file, L"\u00e4rger", L"KEY", L"2"));
    EXPECT_NE(readUtf16File(file).find(L"[\u00c4RGER]\r\nKey=2\r\n"), std::wstring::npos);
}

TEST(Profile, MissingFileSectionOrKeyGivesTheFallback)
{
    TempDir dir;
    auto file = dir / "a.cfg";
    EXPECT_EQ(readProfileString(file, L"Globals", L"name", L"fb"), L"fb");
    // An empty path behaves like a missing file and gives the fallback.
    EXPECT_EQ(readProfileString({}, L"Globals", L"name", L"fb"), L"fb");
    EXPECT_TRUE(readProfileSection(file, L"Globals").empty());
    writeUtf16File(file, sampleFile);
    EXPECT_EQ(readProfileString(file, L"nosuch", L"name", L"fb"), L"fb");
    EXPECT_EQ(readProfileString(file, L"sensor1", L"name", L"fb"), L"fb");
    // A comment is never a key, even when it holds "=".
    writeUtf16File(file, L"[s]\r\n;k=1\r\n");
    EXPECT_EQ(readProfileString(file, L"s", L";k", L"fb"), L"fb");
}

TEST(Profile, ReadsAWholeSectionInFileOrder)
{
    TempDir dir;
    auto file = dir / "a.cfg";
    writeUtf16File(file, sampleFile);
    auto entries = readProfileSection(file, L"GLOBALS");
    // Two entries, because the comment and the blank line are skipped and the second section of
    // the same name is not merged in.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, L"Screen X");
    EXPECT_EQ(entries[0].value, L"10");
    EXPECT_EQ(entries[1].key, L"name");
    EXPECT_EQ(entries[1].value, L"first");
}

TEST(Profile, WritesKeepTheRestOfTheFile)
{
    TempDir dir;
    auto file = dir / "a.cfg";
    writeUtf16File(file, sampleFile);

    // The key keeps its spelling from the file, but the line is written anew without the blanks:
    // "Screen X = 10" becomes "Screen X=20".
    ASSERT_TRUE(writeProfileString(file, L"globals", L"screen x", L"20"));
    // A new key goes after the last filled line of its section, before the blank line that
    // separates it from the next one.
    ASSERT_TRUE(writeProfileString(file, L"Globals", L"new key", L"n"));
    // The value is already ICP, so the line stays as it is, including its padding.
    ASSERT_TRUE(writeProfileString(file, L"sensor1", L"Type", L"ICP"));
    // An absent section is appended at the end of the file with its first key.
    ASSERT_TRUE(writeProfileString(file, L"LOG", L"loglevel", L"1"));
    EXPECT_EQ(readUtf16File(file),
        L"; settings of the test bench\r\n"
        L"[Globals]\r\n"
        L"Screen X=20\r\n"
        L"; keep me\r\n"
        L"name=first\r\n"
        L"new key=n\r\n"
        L"\r\n"
        L"[sensor1]\r\n"
        L"  Type=ICP  \r\n"
        L"\r\n"
        L"[GLOBALS]\r\n"
        L"name=second\r\n"
        L"[LOG]\r\n"
        L"loglevel=1\r\n");

    // Removal also goes by the first matching section: "name=first" disappears, while
    // "name=second" under the later [GLOBALS] stays.
    ASSERT_TRUE(removeProfileKey(file, L"GLOBALS", L"NAME"));
    // The section goes from its header up to the next header, so its trailing blank line goes too.
    // Removing something absent, as in the next two calls, counts as success.
    ASSERT_TRUE(removeProfileSection(file, L"SENSOR1"));
    ASSERT_TRUE(removeProfileSection(file, L"absent"));
    ASSERT_TRUE(removeProfileKey(file, L"absent", L"name"));
    EXPECT_EQ(readUtf16File(file),
        L"; settings of the test bench\r\n"
        L"[Globals]\r\n"
        L"Screen X=20\r\n"
        L"; keep me\r\n"
        L"new key=n\r\n"
        L"\r\n"
        L"[GLOBALS]\r\n"
        L"name=second\r\n"
        L"[LOG]\r\n"
        L"loglevel=1\r\n");
}

TEST(Profile, KeepsTheEncodingAndLineBreaksOfAFile)
{
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        { "UTF-8 with LF", "[s]\nk=\xC3\xA9\n", "[s]\nk=\xC3\xA9\nn=\xC3\xBC\n" },
        { "8-bit", "[s]\r\nk=\xE9\r\n", "[s]\r\nk=\xE9\r\nn=\xFC\r\n" },
        { "UTF-8 with mark", "\xEF\xBB\xBF[s]\r\nk=1", "\xEF\xBB\xBF[s]\r\nk=1\r\nn=\xC3\xBC\r\n" },
        { "UTF-16BE", std::string("\xFE\xFF\0[\0s\0]\0\n", 10),
            std::string("\xFE\xFF\0[\0s\0]\0\n\0n\0=\0\xFC\0\n", 18) },
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = dir / "a.ini";
        writeBytes(file, bytesOf(c.before));
        ASSERT_TRUE(writeProfileString(file, L"S", L"n", L"\u00fc"));
        EXPECT_EQ(readBytes(file), bytesOf(c.after));
        // Reading back proves that the added bytes decode to the same character in that encoding.
        EXPECT_EQ(readProfileString(file, L"s", L"N", L""), L"\u00fc");
    }
}

TEST(Profile, RefusesTextsThatWouldBreakTheLines)
{
    TempDir dir;
    auto file = dir / "a.cfg";
    writeUtf16File(file, L"[s]\r\nk=1\r\n");
    // Written as it is, this value would end its line and open a section of its own.
    EXPECT_FALSE(writeProfileString(file, L"s", L"k", L"1\r\n[injected]"));
    EXPECT_FALSE(writeProfileString(file, L"s", L"k\n", L"1"));
    // The "]" would end the section name early when the header is read back.
    EXPECT_FALSE(writeProfileString(file, L"s]x", L"k", L"1"));
    // Read back, "k=j=1" would be key k with value "j=1", not the key that was asked for.
    EXPECT_FALSE(writeProfileString(file, L"s", L"k=j", L"1"));
    EXPECT_FALSE(writeProfileString(file, L"", L"k", L"1"));
    // Blanks around a name do not count, so this key is as empty as the section name above.
    EXPECT_FALSE(writeProfileString(file, L"s", L" ", L"1"));
    // Without its leading blank the key starts with ";" and its line would be read as a comment.
    // The "[x]" key below would likewise look like a section header.
    EXPECT_FALSE(writeProfileString(file, L"s", L" ;k", L"1"));
    EXPECT_FALSE(writeProfileString(file, L"s", L"[x]", L"1"));
    EXPECT_EQ(readUtf16File(file), L"[s]\r\nk=1\r\n");
}

TEST(Profile, BlanksAroundTheNamesAskedForAreNotPartOfThem)
{
    TempDir dir;
    auto file = dir / "a.cfg";
    writeUtf16File(file, L"[s]\r\nk=1\r\n");
    EXPECT_EQ(readProfileString(file, L" s\t", L"k ", L"-"), L"1");
    ASSERT_TRUE(writeProfileString(file, L"s ", L" k", L"2"));
    // A new section header keeps the blanks it was asked for, giving "[ t ]", while the key is
    // written trimmed. The next write finds that section as "t" and changes the value instead of
    // adding a second section.
    ASSERT_TRUE(writeProfileString(file, L" t ", L" j ", L"3"));
    ASSERT_TRUE(writeProfileString(file, L"t", L"j", L"4"));
    EXPECT_EQ(readProfileString(file, L" t ", L" j ", L"-"), L"4");
    EXPECT_EQ(readUtf16File(file), L"[s]\r\nk=2\r\n[ t ]\r\nj=4\r\n");
}

TEST(Profile, AFailedWriteLeavesTheOldFileWhole)
{
    TempDir dir;
    auto file = dir / "a.cfg";
    // The text has 2009 characters, so the file takes 2 + 2 * 2009 = 4020 bytes and the limit
    // below is 2010. Both attempted writes need more than that: one replaces the long value by a
    // longer one, the other adds a key.
    std::wstring text = L"[s]\r\nk=" + std::wstring(2000, L'x') + L"\r\n";
    writeUtf16File(file, text);
    Bytes before = readBytes(file);
    {
        // Room for half of the file: the new copy is cut short, as on a full disc.
        FileSizeLimit limit(before.size() / 2);
        EXPECT_FALSE(writeProfileString(file, L"s", L"k", std::wstring(3000, L'y')));
        EXPECT_FALSE(writeProfileString(file, L"s", L"other", std::wstring(1000, L'y')));
    }
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(filesIn(dir.path()), 1u) << "the cut-short copy is removed";

    // A missing parent folder makes the write fail; it is not created on the way.
    EXPECT_FALSE(writeProfileString(dir / "no-folder" / "a.cfg", L"s", L"k", L"1"));
    EXPECT_FALSE(std::filesystem::exists(dir / "no-folder"));
}

TEST(Profile, RewriteKeepsThePermissionsOfTheFile)
{
    TempDir dir;
    auto file = dir / "a.cfg";
    writeUtf16File(file, L"[s]\r\nk=1\r\n");
    using std::filesystem::perms;
    // A mode of 0640. As a write goes through a new copy, the copy must take over this mode or the
    // file would change who may read it.
    std::filesystem::permissions(file, perms::owner_read | perms::owner_write | perms::group_read);
    ASSERT_TRUE(writeProfileString(file, L"s", L"k", L"2"));
    EXPECT_EQ(std::filesystem::status(file).permissions(), perms::owner_read | perms::owner_write | perms::group_read);
}

TEST(ProfileSession, WritesOnceWhenItEnds)
{
    TempDir dir;
    auto file = dir / "a.cfg";
    writeUtf16File(file, L"; comment\r\n[s]\r\nk=1\r\n");
    Bytes before = readBytes(file);
    {
        ProfileSession session(file);
        ASSERT_TRUE(writeProfileString(file, L"S", L"k", L"2"));
        ASSERT_TRUE(writeProfileString(file, L"t", L"n", L"3"));
        // Removing an absent key succeeds within a session too and leaves the pending section t
        // with its one entry.
        ASSERT_TRUE(removeProfileKey(file, L"t", L"absent"));
        // Reads within the session must see its pending changes, although the file on disc still
        // says k=1.
        EXPECT_EQ(readProfileString(file, L"s", L"K", L"-"), L"2");
        EXPECT_EQ(readProfileSection(file, L"T").size(), 1u);
        EXPECT_EQ(readBytes(file), before) << "nothing written before the end";
        EXPECT_EQ(readProfileString(dir / "other.cfg", L"s", L"k", L"-"), L"-") << "other files are not affected";
    }
    EXPECT_EQ(readUtf16File(file), L"; comment\r\n[s]\r\nk=2\r\n[t]\r\nn=3\r\n");
}

// A step holds a session around calls that hold their own: the inner one must neither write on its
// own nor read the file past the changes of the outer one.
TEST(ProfileSession, ASessionOfAFileThatOneHoldsJoinsIt)
{
    TempDir dir;
    auto file = dir / "a.cfg";
    writeUtf16File(file, L"[s]\r\nk=1\r\n");
    Bytes before = readBytes(file);
    {
        ProfileSession outer(file);
        ASSERT_TRUE(writeProfileString(file, L"s", L"k", L"2"));
        {
            ProfileSession inner(file);
            EXPECT_EQ(readProfileString(file, L"s", L"k", L"-"), L"2");
            ASSERT_TRUE(writeProfileString(file, L"s", L"n", L"3"));
            // The inner commit reports success without writing; the byte comparison after its
            // scope shows that the change is still pending in the outer session.
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_EQ(readBytes(file), before) << "the outer session writes, once, at its end";
        ASSERT_TRUE(writeProfileString(file, L"s", L"m", L"4"));
    }
    EXPECT_EQ(readUtf16File(file), L"[s]\r\nk=2\r\nn=3\r\nm=4\r\n");
}

TEST(ProfileSession, AFailedCommitLeavesTheOldFileWhole)
{
    TempDir dir;
    auto file = dir / "a.cfg";
    writeUtf16File(file, L"[s]\r\nk=1\r\n");
    Bytes before = readBytes(file);
    {
        ProfileSession session(file);
        // Each entry takes at least 28 characters, or 56 bytes, so 200 of them need over 11200
        // bytes against a limit of 22 + 100 = 122.
        for (int i = 0; i < 200; ++i) {
            writeProfileString(file, L"s", L"key " + std::to_wstring(i), std::wstring(20, L'v'));
        }
        // Declared after the session, the limit is lifted before the session ends. The unchanged
        // file below therefore also shows that the ending session does not retry the failed write.
        FileSizeLimit limit(before.size() + 100);
        EXPECT_FALSE(session.commit());
    }
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

// A file that cannot be read takes no change: the session that was asked for one says so, with why,
// and once. Reading alone fails nothing, and a missing file is no read error: the commit creates it.
TEST(ProfileSession, AChangeToAFileThatCannotBeReadFailsTheCommit)
{
    TempDir dir;
    const auto tooLarge = dir / "large.cfg";
    // One byte over the bound, the smallest size that is refused.
    writeBytes(tooLarge, Bytes(maxProfileBytes + 1, 'x'));
    const auto folder = dir / "folder.cfg";
    std::filesystem::create_directory(folder);
    const struct {
        std::filesystem::path file;
        int error;
    } cases[] = { { tooLarge, EFBIG }, { folder, EISDIR } };
    for (const auto& unreadable : cases) {
        SCOPED_TRACE(unreadable.file.filename().string());
        {
            ProfileSession session(unreadable.file);
            EXPECT_EQ(readProfileString(unreadable.file, L"s", L"k", L"-"), L"-");
            EXPECT_TRUE(session.commit()) << "nothing was to be written";
        }
        ProfileSession session(unreadable.file);
        EXPECT_FALSE(writeProfileString(unreadable.file, L"s", L"k", L"1"));
        // Cleared so that a value left by an earlier call cannot pass for the reason of the
        // commit.
        errno = 0;
        EXPECT_FALSE(session.commit());
        EXPECT_EQ(errno, unreadable.error);
        EXPECT_TRUE(session.commit()) << "told once";
    }
    // The oversized file keeps its full length: the refused change neither cut nor replaced it.
    EXPECT_EQ(std::filesystem::file_size(tooLarge), maxProfileBytes + 1);

    const auto missing = dir / "missing.cfg";
    {
        ProfileSession session(missing);
        ASSERT_TRUE(writeProfileString(missing, L"s", L"k", L"1"));
        EXPECT_TRUE(session.commit());
    }
    EXPECT_EQ(readUtf16File(missing), L"[s]\r\nk=1\r\n");
}

TEST(Profile, WritersOnSeveralThreadsKeepEveryKey)
{
    TempDir dir;
    auto file = dir / "a.cfg";
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&file, t] {
            for (int i = 0; i < 25; ++i) {
                // Each thread uses its own key names, "t0 k0" to "t3 k24", so 4 * 25 = 100 keys
                // are due. Each write reads the file, changes it and writes it back; if two
                // overlapped, one would drop the other's key and the count would fall short.
                writeProfileString(file, L"s", fmt::format(L"t{} k{}", t, i), L"1");
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(readProfileSection(file, L"s").size(), 100u);
}
