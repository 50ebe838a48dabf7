/*
 * Writes through a real Log into a temporary folder and reads the files back to check their exact
 * bytes. The fixture gives a test its own folder and Log and sets the shared level to 0.
 * messagesOf strips the time stamps where messages are plain single lines; tests with line feeds
 * or hex rows look at the raw text instead. The last test drives TwoFileLog alone, through string
 * streams.
 */
#include "core/log/Log.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/log/DriverListing.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "testing/TempDir.h"

namespace {

using testing_support::readText;
using testing_support::TempDir;

// Overload for the wide names that Log uses.
std::string readText(const std::wstring& file)
{
    return testing_support::readText(platform::fsPath(file));
}

// True for "yyyy/mm/dd hh:mm:ss,mmm: ".
bool isLinePrefix(const std::string& text)
{
    const std::string shape = "0000/00/00 00:00:00,000: ";
    if (text.size() < shape.size()) {
        return false;
    }
    for (size_t i = 0; i < shape.size(); ++i) {
        // isdigit is undefined for negative values, which a plain char can hold for UTF-8 bytes,
        // hence the cast.
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        // A 0 in the shape stands for any digit; the other characters must match exactly.
        if (shape[i] == '0' ? !digit : text[i] != shape[i]) {
            return false;
        }
    }
    return true;
}

// Date 10, space 1, time with milliseconds 12, colon and space 2.
constexpr size_t prefixSize = 25;

// The text of each log line after its time stamp; fails the test when a prefix is malformed.
std::vector<std::string> messagesOf(const std::string& text)
{
    std::vector<std::string> messages;
    size_t start = 0;
    while (start < text.size()) {
        // Splits at each CR LF, so a message with line feeds or hex rows would fall apart here and
        // fail the prefix test.
        const size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "line without CR LF";
        const std::string line = text.substr(start, end - start);
        EXPECT_TRUE(isLinePrefix(line)) << line;
        // The min turns a line that is too short into an empty message; substr would throw for a
        // start past the end.
        messages.push_back(line.substr(std::min(prefixSize, line.size())));
        start = end + 2;
    }
    return messages;
}

// The level is static, shared by all Log objects of the process, so a test that raises it must put
// it back for the tests that follow.
class LevelGuard {
public:
    explicit LevelGuard(int level)
        : saved_(Log::globalLevel())
    {
        Log::setGlobalLevel(level);
    }
    ~LevelGuard() { Log::setGlobalLevel(saved_); }

private:
    int saved_;
};

// Members are destroyed in reverse order: log closes its file first, then the level is restored,
// and dir goes last.
class LogTest : public ::testing::Test {
protected:
    std::wstring folder() const { return platform::widePath(dir.path()); }
    std::wstring file(const char* suffix) const { return folder() + L"/run" + platform::fromUtf8(suffix); }

    TempDir dir;
    LevelGuard level { 0 };
    Log log;
};

TEST_F(LogTest, LineHasTimeStampPrefixFormattedMessageAndCrLf)
{
    log.open(folder(), L"run");
    const std::time_t before = std::time(nullptr);
    // %5.2f pads 3.14 to five characters, which explains the two spaces after the colon below. The
    // accented letter becomes the two bytes c3 a9 in UTF-8.
    log.print(0, L"value %d of %s: %5.2f", 42, std::wstring(L"pump \u00e9"), 3.14159);

    const std::string text = readText(file("_(1).txt"));
    std::tm local {};
    localtime_r(&before, &local);
    EXPECT_EQ(text.substr(0, 5), printfText("%04d/", local.tm_year + 1900));
    EXPECT_THAT(messagesOf(text), ::testing::ElementsAre("value 42 of pump \xc3\xa9:  3.14"));
}

TEST_F(LogTest, LineFeedsInAMessageBecomeCrLf)
{
    log.open(folder(), L"run");
    // The stamp goes before the first line feed, so it stands on a line of its own and the text
    // follows two rows below.
    log.print(0, L"\n\nLOPASS FILTER: f2=%g", 10.0);
    const std::string text = readText(file("_(1).txt"));
    EXPECT_TRUE(isLinePrefix(text));
    EXPECT_EQ(text.substr(prefixSize), "\r\n\r\nLOPASS FILTER: f2=10\r\n");
}

TEST_F(LogTest, LevelsAboveTheGlobalLevelWriteNothing)
{
    log.open(folder(), L"run");
    EXPECT_TRUE(Log::isLevelEnabled(0));
    EXPECT_FALSE(Log::isLevelEnabled(1));
    log.print(1, L"detail");
    log.printHex(1, "ab", 2, L"detail");
    // open has already created the file, so it exists and is empty.
    EXPECT_EQ(readText(file("_(1).txt")), "");

    // The level is read at each print, so the change applies without reopening.
    Log::setGlobalLevel(1);
    log.print(1, L"detail");
    EXPECT_THAT(messagesOf(readText(file("_(1).txt"))), ::testing::ElementsAre("detail"));
}

TEST_F(LogTest, HexDumpWritesRowsOfSixteenBytes)
{
    log.open(folder(), L"run");
    std::vector<uint8_t> bytes(17);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Bytes 0 to 15 fill the first row exactly; the seventeenth starts the second, and its
        // value ab shows that the digits are lower case.
        bytes[i] = static_cast<uint8_t>(i == 16 ? 0xAB : i);
    }
    // With a count of 0 the line ends right after the message, without an empty row.
    log.printHex(0, bytes.data(), 0, L"empty");
    log.printHex(0, bytes.data(), bytes.size(), L"head %d", 7);

    const std::string text = readText(file("_(1).txt"));
    const std::string indent(33, ' ');
    const std::string expectedTail = "empty\r\n";
    // A space follows each byte, even the last one of a row.
    const std::string dump
        = "head 7\r\n" + indent + "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f \r\n" + indent + "ab \r\n";
    ASSERT_TRUE(isLinePrefix(text));
    EXPECT_EQ(text.substr(prefixSize, expectedTail.size()), expectedTail);
    const std::string rest = text.substr(prefixSize + expectedTail.size());
    EXPECT_TRUE(isLinePrefix(rest));
    EXPECT_EQ(rest.substr(prefixSize), dump);
}

TEST_F(LogTest, FilesAlternateWhenTheLimitIsReached)
{
    // Has to come before open, which hands the limit to the new pair.
    log.setFileLimit(100);
    log.open(folder(), L"run");
    const std::wstring first = file("_(1).txt");
    const std::wstring second = file("_(2).txt");
    // Each line is 25 prefix bytes + 10 + CR LF = 37 bytes: three lines pass the limit of 100.
    for (int i = 0; i < 3; ++i) {
        log.print(0, L"first %04d", i);
    }
    // The file already holds 111 bytes, but the switch waits for the next line.
    EXPECT_EQ(log.currentFile(), first);
    log.print(0, L"secnd %04d", 0);
    EXPECT_EQ(log.currentFile(), second);
    EXPECT_EQ(readText(first).size(), 111u);
    EXPECT_THAT(messagesOf(readText(second)), ::testing::ElementsAre("secnd 0000"));

    log.print(0, L"secnd %04d", 1);
    log.print(0, L"secnd %04d", 2);
    // The second file now holds three lines as well, so this one goes back to the first, which is
    // emptied and loses its old lines.
    log.print(0, L"third %04d", 0);
    EXPECT_EQ(log.currentFile(), first);
    EXPECT_THAT(messagesOf(readText(first)), ::testing::ElementsAre("third 0000"));
    EXPECT_EQ(messagesOf(readText(second)).size(), 3u);

    // A disabled line neither writes nor switches, even at the limit.
    log.print(0, L"third %04d", 1);
    log.print(0, L"third %04d", 2);
    // The first file stands at 111 bytes again and an enabled line would switch. print returns at
    // the level test, before the size is looked at.
    log.print(1, L"detail");
    EXPECT_EQ(log.currentFile(), first);
}

TEST_F(LogTest, ExportClosesTheFileAndContinuesItAfterwards)
{
    log.open(folder(), L"run");
    log.print(0, L"before");
    log.beginExport();
    // The file is closed between the two export calls, so this line is lost and not kept for
    // later.
    log.print(0, L"dropped");
    log.endExport();
    log.print(0, L"after");
    // The line announcing the export is written before the file closes, and "before" survives
    // because the file is reopened for appending.
    EXPECT_THAT(messagesOf(readText(file("_(1).txt"))),
        ::testing::ElementsAre("before", "Exporting logs...", "Logs exported", "after"));
}

TEST_F(LogTest, LinesFromManyThreadsStayWhole)
{
    log.open(folder(), L"run");
    constexpr int threads = 4;
    constexpr int lines = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([this, t] {
            for (int i = 0; i < lines; ++i) {
                // 17 bytes make two hex rows, so a record spans three lines of text and would show
                // any mixing between threads.
                log.printHex(0, "0123456789abcdefg", 17, L"thread %d line %d", t, i);
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    // Read after all writers have joined. The output stays far below the default limit, so it is
    // all in the first file.
    const std::string text = readText(file("_(1).txt"));
    const std::string indent(33, ' ');
    const std::string dump = "\r\n" + indent + "30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66 \r\n" + indent + "67 ";
    size_t count = 0;
    for (size_t at = text.find("thread "); at != std::string::npos; at = text.find("thread ", at + 1)) {
        const size_t end = text.find(dump, at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LT(end - at, 30u);
        ++count;
    }
    EXPECT_EQ(count, static_cast<size_t>(threads * lines));
}

TEST_F(LogTest, DriverListingPassesArgumentsWithoutAShellAndIsWrittenOncePerBaseName)
{
    // A shell would end the command at the semicolon and expand $HOME and the pattern. Here echo
    // receives them as plain arguments and joins them with spaces.
    log.open(folder(), L"run", { "echo", "a b; touch injected", "$HOME", "*usb*" });
    const std::string listing = readText(file("_(usb).txt"));
    // Ends in a bare line feed because the program writes to the file itself, past the CR LF
    // conversion of Log.
    EXPECT_EQ(listing, "a b; touch injected $HOME *usb*\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "injected"));

    // A second start within the same second finds the listing and keeps it.
    log.open(folder(), L"run", { "echo", "second" });
    EXPECT_EQ(readText(file("_(usb).txt")), listing);
    // The second open empties the log file again, and a listing that already exists is not
    // reported in the log.
    EXPECT_EQ(readText(file("_(1).txt")), "");
}

TEST_F(LogTest, MissingDriverListerWritesALogLineAndTheLogWorks)
{
    // The log file is opened before the lister is tried, so the failure can be logged and comes
    // ahead of "running".
    log.open(folder(), L"run", { "orv-no-such-lister", "-t" });
    log.print(0, L"running");
    EXPECT_THAT(messagesOf(readText(file("_(1).txt"))),
        ::testing::ElementsAre("Driver listing orv-no-such-lister not started: No such file or directory", "running"));
}

TEST_F(LogTest, LogWithoutFileDropsLines)
{
    log.print(0, L"not open");
    // Opening a file does not create its folder, so the open fails and the log stays without a
    // file.
    log.open(folder() + L"/missing", L"run");
    log.print(0, L"folder missing");
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(TwoFileLogTest, StreamOwnerSwitchesAtTheLimit)
{
    TwoFileLog pair(L"a_(1).txt", L"a_(2).txt", 10);
    std::ostringstream stream;
    stream << "123456789";
    // Position 9 is below the limit of 10; one more character reaches it, and reaching is enough.
    EXPECT_FALSE(pair.switchIfFull(stream));
    EXPECT_EQ(pair.currentName(), L"a_(1).txt");
    stream << "0";
    EXPECT_TRUE(pair.switchIfFull(stream));
    EXPECT_EQ(pair.currentName(), L"a_(2).txt");

    // Only the name changes in switchIfFull. The owner has to start a new stream, as done here, or
    // the old position would count as full again.
    std::ostringstream reopened;
    reopened << "0123456789";
    EXPECT_TRUE(pair.switchIfFull(reopened));
    EXPECT_EQ(pair.currentName(), L"a_(1).txt");

    // The position is still 10, but a failed stream is turned away before it is read, so the name
    // stays.
    reopened.setstate(std::ios::badbit);
    EXPECT_FALSE(pair.switchIfFull(reopened));
    EXPECT_EQ(pair.currentName(), L"a_(1).txt");
}

} // namespace
