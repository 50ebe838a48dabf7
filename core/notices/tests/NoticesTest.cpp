/*
 * Checks the notices code from a single time text up to whole files on disk. The plain tests pin
 * how times are formatted and parsed and when lists are equal; the fixture tests put files into a
 * temporary folder, read them with NoticesReader and compare notices, state and error text. Times
 * are mostly compared as text through formatNoticeTime, so the first test, which pins that
 * function to fixed strings, underlies the others. Several tests use one reader or writer
 * repeatedly, so a call must also replace the state an earlier one left.
 */
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <json/json.h>

#include "core/notices/NoticeTimeText.h"
#include "core/notices/NoticesReader.h"
#include "core/notices/NoticesWriter.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "testing/TempDir.h"

using namespace std::string_literals;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

NoticeTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return NoticeTime { year, month, day, hour, minute, second };
}

std::string timeText(const NoticeTime& t)
{
    return formatNoticeTime(t);
}

// Writes the bytes exactly as given, with no mark or line end added, so damaged UTF-8 and cut-off
// JSON reach the reader unchanged.
void writeText(const std::filesystem::path& file, std::string_view text)
{
    writeBytes(file, std::vector<unsigned char>(text.begin(), text.end()));
}

// The older form: the mark FF FE and UTF-16LE text.
void writeLegacy(const std::filesystem::path& file, std::wstring_view text)
{
    std::string bytes = "\xFF\xFE" + platform::toUtf16le(text);
    writeBytes(file, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

// The test framework makes a new fixture object for each test, so no file or reader state passes
// from one test to the next; within a test both carry over.
class NoticesFileTest : public testing::Test {
protected:
    std::wstring path(const char* name) const { return platform::widePath(dir_ / name); }

    TempDir dir_;
    NoticesReader reader_;
    NoticesWriter writer_;
};

} // namespace

TEST(NoticeTimeTextTest, TimeTextIsZeroPaddedAndReadsBackWithDefaultsForMissingFields)
{
    EXPECT_EQ(formatNoticeTime(at(2016, 1, 5, 8, 3, 0)), "2016-01-05-08-03-00");
    EXPECT_EQ(formatNoticeTime(at(999, 12, 31, 23, 59, 59)), "0999-12-31-23-59-59");
    // Four digits are the least width of the year, not a limit: 12017 keeps all five.
    EXPECT_EQ(formatNoticeTime(at(12017, 2, 3)), "12017-02-03-00-00-00");

    struct Case {
        const char* text;
        NoticeTime expected;
    };
    // Fields that are missing or unreadable fall back to midnight on 1 January 2000. In
    // "99999999999-3-4" the year is too large for a 32-bit number, so it fails and the 3 and 4
    // after it are not used either.
    const Case cases[] = {
        { "2016-01-05-08-03-00", at(2016, 1, 5, 8, 3, 0) },
        { "2016-1-5", at(2016, 1, 5) },
        { "", at(2000, 1, 1) },
        { "abc", at(2000, 1, 1) },
        // Once a field fails, the later ones keep their defaults even where they could be read.
        { "2016-x-5-9", at(2016, 1, 1) },
        { "99999999999-3-4", at(2000, 1, 1) },
        { " 2017 - 2 - 3", at(2017, 2, 3) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(timeText(parseNoticeTime(c.text)), timeText(c.expected));
    }
}

TEST(NoticeTimeTextTest, LegacyDateLinesInThreeLayouts)
{
    struct Case {
        const char* line;
        bool accepted;
        NoticeTime expected;
    };
    // With "p.m." the hour 2 becomes 14 and 12 stays 12; with "a.m." 12 becomes 0. "pm" without
    // dots is accepted as a word after the clock but does not shift the hour, so 02:05:09 stays at
    // 2.
    const Case cases[] = {
        { "03.02.2017 14:05:09", true, at(2017, 2, 3, 14, 5, 9) },
        { "2017/02/03 14:05:09", true, at(2017, 2, 3, 14, 5, 9) },
        { "02/03/2017 02:05:09 p.m.", true, at(2017, 2, 3, 14, 5, 9) },
        { "02/03/2017 02:05:09 pm", true, at(2017, 2, 3, 2, 5, 9) },
        { "02/03/2017 02:05:09 a.m.", true, at(2017, 2, 3, 2, 5, 9) },
        { "02/03/2017 12:05:09 p.m.", true, at(2017, 2, 3, 12, 5, 9) },
        { "02/03/2017 12:05:09 a.m.", true, at(2017, 2, 3, 0, 5, 9) },
        // Neither a year above 1600 first nor a word after the clock.
        { "02/03/2017 02:05:09", false, {} },
        { "1600/02/03 14:05:09", false, {} },
        { "03.02.2017", false, {} },
        { "03.02.2017 14:05", false, {} },
        { "Pump bearing noisy", false, {} },
        { "", false, {} },
        { "03.02.99999999999 14:05:09", false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A start value that no case expects: a refused line must leave the caller's time
        // untouched, and any write to it would show in the second check.
        NoticeTime time = at(1, 1, 1);
        EXPECT_EQ(parseLegacyTime(c.line, time), c.accepted);
        EXPECT_EQ(timeText(time), timeText(c.accepted ? c.expected : at(1, 1, 1)));
    }
}

TEST(NoticeListTest, ListsAreEqualWhenEveryNoticeIs)
{
    const NoticeList list { { { at(2016, 1, 5, 8, 3, 0), "Hello" }, { at(2016, 1, 6), "again" } } };
    NoticeList same = list;
    EXPECT_TRUE(list.equals(same));

    NoticeList shorter = list;
    shorter.items.pop_back();
    NoticeList otherText = list;
    otherText.items[1].text = "Again";
    NoticeList otherSecond = list;
    // Only the second differs here, the smallest field of a time, so equality has to go down to
    // it.
    otherSecond.items[0].time.second = 1;
    for (const NoticeList* other : { &shorter, &otherText, &otherSecond }) {
        EXPECT_FALSE(list.equals(*other));
    }
    // A default notice has the time 2000-01-01 and no text. The reader relies on that time for
    // text that stands before the first date line.
    EXPECT_TRUE(Notice {}.equals(Notice { at(2000, 1, 1), "" }));
}

TEST_F(NoticesFileTest, WrittenNoticesAreJsonAndReadBackEqual)
{
    // The third text is split into pieces because e and C are hex digits: joined to the literal
    // before them, they would be read as part of its \x escape.
    const NoticeList list { {
        { at(2016, 1, 5, 8, 3, 0), "Hello" },
        { at(2017, 2, 3, 14, 5, 9), "two\nlines \"quoted\"" },
        { at(2018, 12, 31, 23, 59, 59),
            "Gr\xC3\xB6\xC3\x9F"
            "e 5 \xC2\xB0"
            "C" },
    } };
    ASSERT_TRUE(writer_.write(path("Notices_00007.txt"), list));
    EXPECT_EQ(writer_.state(), NoticesWriter::NoError);
    EXPECT_EQ(writer_.errorText(), "no error");

    // The file as any JSON reader sees it.
    const auto bytes = readBytes(dir_ / "Notices_00007.txt");
    Json::Value root;
    std::string errors;
    std::unique_ptr<Json::CharReader> parser(Json::CharReaderBuilder().newCharReader());
    ASSERT_TRUE(parser->parse(reinterpret_cast<const char*>(bytes.data()),
        reinterpret_cast<const char*>(bytes.data() + bytes.size()), &root, &errors))
        << errors;
    ASSERT_TRUE(root["notes"].isArray());
    ASSERT_EQ(root["notes"].size(), 3u);
    EXPECT_EQ(root["notes"][0]["time"].asString(), "2016-01-05-08-03-00");
    EXPECT_EQ(root["notes"][0]["text"].asString(), "Hello");
    EXPECT_EQ(root["notes"][2]["text"].asString(), list.items[2].text);

    NoticeList read;
    ASSERT_TRUE(reader_.read(path("Notices_00007.txt"), read));
    EXPECT_TRUE(read.equals(list));
    EXPECT_EQ(reader_.errorText(), "no error");

    // A rewrite replaces the whole file and leaves nothing else beside it.
    ASSERT_TRUE(writer_.write(path("Notices_00007.txt"), NoticeList {}));
    // A new list is needed because read() appends; the three notices in the first one would hide
    // whether the file is empty.
    NoticeList empty;
    ASSERT_TRUE(reader_.read(path("Notices_00007.txt"), empty));
    EXPECT_TRUE(empty.items.empty());
    // The one entry is the notices file itself; a temporary file left by the replacement would
    // make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

TEST_F(NoticesFileTest, JsonElementsWithoutAStringTimeAreDroppedAndOtherTextsMarked)
{
    writeText(dir_ / "notices.txt", R"({
   // written by hand
   "notes" : [
      { "text" : "Hello", "time" : "2016-01-05-08-03-00" },
      { "text" : 5, "time" : "2016-1-5" },
      { "text" : "time is a number", "time" : 5 },
      { "text" : "no time" },
      { "time" : "2017-02-03-14-05-09" },
      7
   ]
})");
    // The item already in the list shows that read() adds behind what is there.
    NoticeList list { { { at(2001, 1, 1), "kept" } } };
    ASSERT_TRUE(reader_.read(path("notices.txt"), list));
    EXPECT_EQ(reader_.state(), NoticesReader::NoError);
    // Of the six elements, three have a string as "time": the first, the second and the fifth. The
    // bare 7 is no object, so it has no members and is dropped as well. With the item from before
    // that makes 1 + 3 = 4.
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[0].text, "kept");
    EXPECT_EQ(list.items[1].text, "Hello");
    EXPECT_EQ(timeText(list.items[2].time), "2016-01-05-00-00-00");
    // The number 5 is not converted to the text "5"; it gives the same mark as the missing text of
    // the last item.
    EXPECT_EQ(list.items[2].text, "???");
    EXPECT_EQ(timeText(list.items[3].time), "2017-02-03-14-05-09");
    EXPECT_EQ(list.items[3].text, "???");
}

TEST_F(NoticesFileTest, BytesThatAreNoUtf8ReadAsReplacementCharactersAndSaveAsRead)
{
    // E6 opens a three-byte sequence and C3 a two-byte one, but no continuation byte follows
    // either. Each becomes one U+FFFD, and the "se" after the first must survive.
    writeText(dir_ / "notices.txt", "{ \"notes\" : [ { \"text\" : \"no\xE6se \xC3\", \"time\" : \"2017-02-03\" } ] }");
    NoticeList list;
    ASSERT_TRUE(reader_.read(path("notices.txt"), list));
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].text, "no\uFFFDse \uFFFD");

    // The text in memory is valid UTF-8 by now, so saving and reading it once more must change
    // nothing further.
    ASSERT_TRUE(writer_.write(path("saved.txt"), list));
    NoticeList saved;
    ASSERT_TRUE(reader_.read(path("saved.txt"), saved));
    EXPECT_TRUE(saved.equals(list));
}

TEST_F(NoticesFileTest, DocumentsWithoutNotesAndDocumentsThatAreNoNotices)
{
    struct Case {
        std::string text;
        bool read;
    };
    // A depth of 3 gives "[[[]]]".
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const Case cases[] = {
        { "{}", true },
        { R"({ "other" : 1 })", true },
        { R"({ "notes" : [] })", true },
        { R"({ "notes" : [ { "text" : "a", )", false },
        { "", false },
        { "[1, 2]", false },
        { "null", false },
        { R"({ "notes" : { "text" : "a" } })", false },
        { R"({ "notes" : "text" })", false },
        // Nesting beyond any notices document is damage, refused without exhausting the parser.
        { R"({ "notes" : [], "other" : )" + nested(10) + "}", true },
        { nested(1000), false },
        { R"({ "notes" : [ { "time" : )" + nested(100000) + "} ] }", false },
    };
    for (const Case& c : cases) {
        // The deepest case is over 200,000 characters long; the first 40 are enough to tell the
        // cases apart in a failure message.
        SCOPED_TRACE(c.text.substr(0, 40));
        writeText(dir_ / "notices.txt", c.text);
        NoticeList list { { Notice {} } };
        EXPECT_EQ(reader_.read(path("notices.txt"), list), c.read);
        // One item in either outcome: a refused document leaves the list alone, and the accepted
        // ones here hold no notices to add.
        EXPECT_EQ(list.items.size(), 1u);
        // The same reader goes through all cases, so the accepted document that follows refused
        // ones also proves that success clears the earlier SyntaxError.
        EXPECT_EQ(reader_.state(), c.read ? NoticesReader::NoError : NoticesReader::SyntaxError);
        EXPECT_EQ(reader_.errorText() == "no error", c.read);
        EXPECT_FALSE(reader_.errorText().empty());
    }
}

TEST_F(NoticesFileTest, OlderUtf16FilesAreRead)
{
    // The s suffix keeps the characters behind the embedded NUL in the string; a plain literal
    // would end there when converted to a view. The reader cuts the text at that NUL, so "after
    // the end" must not turn up in the last notice.
    writeLegacy(dir_ / "old.txt",
        L"text before any date\r\n"
        L"03.02.2017 14:05:09\r\n"
        L"line one\r\n"
        L"\r\n"
        L"line two\r\n"
        L"02/03/2017 02:05:09 p.m.\n"
        L"Gr\u00f6\u00dfe\n"
        L"2017/02/04 10:00:00\n"
        L"2017/02/05 10:00:00\n"
        L"last\n"
        L"\0after the end"s);
    NoticeList list;
    ASSERT_TRUE(reader_.read(path("old.txt"), list));
    EXPECT_EQ(reader_.state(), NoticesReader::NoError);
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(timeText(list.items[0].time), "2000-01-01-00-00-00");
    EXPECT_EQ(list.items[0].text, "text before any date");
    EXPECT_EQ(timeText(list.items[1].time), "2017-02-03-14-05-09");
    // The blank line counts as text once a notice has some: "line one", a line break for the empty
    // line and another before "line two" give two in a row.
    EXPECT_EQ(list.items[1].text, "line one\n\nline two");
    // This is the same moment as the item before, written in another layout; notices with equal
    // times are not merged.
    EXPECT_EQ(timeText(list.items[2].time), "2017-02-03-14-05-09");
    EXPECT_EQ(list.items[2].text,
        "Gr\xC3\xB6\xC3\x9F"
        "e");
    // The date line of 4 February has no text and makes no notice.
    EXPECT_EQ(timeText(list.items[3].time), "2017-02-05-10-00-00");
    EXPECT_EQ(list.items[3].text, "last");
}

TEST_F(NoticesFileTest, OlderFilesWithoutTextGiveNoNotices)
{
    // The first file holds nothing but the mark, which is enough to choose the older form; without
    // it an empty file is a syntax error. In the last one the blank lines come before any text, so
    // they add no line breaks and no notice arises.
    for (std::wstring_view text : { L"", L"03.02.2017 14:05:09\r\n", L"\r\n\r\n" }) {
        writeLegacy(dir_ / "old.txt", text);
        NoticeList list;
        EXPECT_TRUE(reader_.read(path("old.txt"), list));
        EXPECT_TRUE(list.items.empty());
    }
}

TEST_F(NoticesFileTest, FileErrorsGiveTheSystemsMessage)
{
    NoticeList list { { Notice {} } };
    EXPECT_FALSE(reader_.read(path("missing.txt"), list));
    EXPECT_EQ(reader_.state(), NoticesReader::FileError);
    EXPECT_EQ(reader_.errorText(), std::strerror(ENOENT));

    // A folder exists but cannot be read as a file. Only the state is checked, since the message
    // for a refused file need not be the system's.
    std::filesystem::create_directory(dir_ / "folder");
    EXPECT_FALSE(reader_.read(path("folder"), list));
    EXPECT_EQ(reader_.state(), NoticesReader::FileError);
    EXPECT_EQ(list.items.size(), 1u);

    // The parent folder is missing, so the error number must come through the replacement as
    // ENOENT, and the writer must not create the folder itself.
    EXPECT_FALSE(writer_.write(path("missing/notices.txt"), list));
    EXPECT_EQ(writer_.state(), NoticesWriter::FileError);
    EXPECT_EQ(writer_.errorText(), std::strerror(ENOENT));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}
