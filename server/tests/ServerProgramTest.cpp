// The server program in console mode against a client of the tests' own, with the tests' engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <fstream>

#include <sys/wait.h>

#include "platform/FileReplace.h"
#include "platform/Process.h"
#include "server/core/ServerPaths.h"
#include "server/data/R26Meas.h"
#include "server/fake_engine/FakeEngineBlocks.h"
#include "server/tests/RawClient.h"
#include "server/tests/ServerFolder.h"
#include "server/tests/ServerLogLines.h"
#include "testing/KillAtFileChange.h"
#include "testing/OnlineScriptWriter.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

namespace {

using namespace server_test;
using testing_support::waitUntil;

std::vector<uint8_t> u32(uint32_t value)
{
    std::vector<uint8_t> out;
    putU32(out, value);
    return out;
}

// Text in a field of fixed size, filled up with zero bytes: "SN-2616-0042" in 64 bytes is 12
// characters and 52 zeros. A text as long as the field or longer is cut and has no zero at its
// end.
std::vector<uint8_t> field(const std::string& text, size_t size)
{
    std::vector<uint8_t> out(text.begin(), text.end());
    out.resize(size);
    return out;
}

// Each character becomes two bytes, the low one first, and a zero pair ends the text. This holds
// for ASCII only, which is all the tests send. "Data/report.bin" with its 15 characters gives 32
// bytes, the size in the log lines of commands 25 and 26.
std::vector<uint8_t> utf16(const std::string& text)
{
    std::vector<uint8_t> out;
    for (char c : text) {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

// The id of a process that has ended.
pid_t endedProcess()
{
    // The child leaves with _exit, so it neither runs the exit handlers of the test program nor
    // writes out its buffered output a second time. The wait afterwards removes the ended child,
    // since its id would otherwise still belong to a process.
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

std::vector<uint8_t> bytesOf(const std::filesystem::path& file)
{
    const auto bytes = testing_support::readBytes(file);
    return { bytes.begin(), bytes.end() };
}

// Runs one server process on a folder of its own for each test. Two positions in the log divide it
// up: startLine is where the lines of the latest start begin, for tests that restart the server,
// and mark is how far expectNewLines has read. Tests stop and start the server themselves to
// arrange files in between; a server that is still set at the end is stopped by TearDown.
class ServerProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine's settings and the script have to be in place before the server starts. The
        // cell name is derived from the same node that goes into the script, so the engine's cell
        // and the server's measurement meet under one name.
        folder.setEngine("cards=2\ncell=" + cellName(measured) + "\n");
        folder.rememberCell(cellName(measured));
        folder.writeScript(scriptOf(L"Plant", { measured, other, ultrasound }));
        startServer();
    }

    void TearDown() override
    {
        if (server) {
            stopServer();
        }
    }

    // Starts the program and waits until it listens; its lines begin at startLine.
    void startServer()
    {
        // Taken before the program is started, so that the first lines of the new process already
        // count, and the same lines of an earlier run do not.
        startLine = logTexts(folder.logText()).size();
        server = platform::spawnProgram({ ORV_SERVER_PROGRAM, "--folder", folder.path().string() });
        ASSERT_TRUE(server.has_value());
        ASSERT_TRUE(waitUntil([&] { return loggedSinceStart("TCP : Init"); }));
    }
    void stopServer()
    {
        kill(server->pid, SIGTERM);
        // The wait makes sure that the process is gone before a test changes its files or starts
        // the next one on the same port. Clearing the member afterwards keeps TearDown from
        // signalling an id that is no longer the server's.
        waitpid(server->pid, nullptr, 0);
        server.reset();
    }
    bool loggedSinceStart(const std::string& line) const
    {
        const auto texts = logTexts(folder.logText());
        // The limit keeps the iterator inside the list should the log hold fewer lines than at the
        // start.
        const auto first = texts.begin() + static_cast<std::ptrdiff_t>(std::min(startLine, texts.size()));
        return std::find(first, texts.end(), line) != texts.end();
    }

    // Waits until the connection's lines after the mark hold the expected ones in a row, then moves
    // the mark past them. The server flushes its log once a second, and at once only for requests
    // that change something: lines of earlier requests may reach the file late, ahead of the
    // expected ones. The watchdog's lines are left out.
    void expectNewLines(const std::vector<std::string>& expected)
    {
        std::vector<std::string> lines;
        size_t end = mark;
        const bool found = waitUntil([&] {
            const auto texts = logTexts(folder.logText());
            lines.clear();
            std::vector<size_t> at;
            for (size_t i = std::min(mark, texts.size()); i < texts.size(); ++i) {
                // Only the first connection of a server run is looked at, so the test's client
                // must be the first to connect. Lines of a second client, C0002, are passed over
                // like those of the watchdog.
                if (texts[i].rfind("C0001: ", 0) == 0) {
                    lines.push_back(texts[i]);
                    at.push_back(i);
                }
            }
            const auto block = std::search(lines.begin(), lines.end(), expected.begin(), expected.end());
            if (block == lines.end()) {
                return false;
            }
            // Position in the whole log just after the last line of the block; "at" leads back
            // from the filtered lines to the full list. With at = { 10, 12, 13 }, a block found at
            // index 1 and two expected lines, the end is at[2] + 1 = 14.
            end = at[static_cast<size_t>(block - lines.begin()) + expected.size() - 1] + 1;
            return true;
        });
        if (!found) {
            // Fails for certain here and prints the lines that did come beside the expected ones.
            // The mark then stays where it was, since end is changed only when the block is found.
            EXPECT_EQ(lines, expected);
        }
        mark = end;
    }
    void setMark() { mark = logTexts(folder.logText()).size(); }

    ServerFolder folder;
    k6200::TreeNode measured = measurementNode(5, k6200::DataTypeWideband, 50);
    k6200::TreeNode other = measurementNode(3, k6200::DataTypeWideband, 30);
    k6200::TreeNode ultrasound = measurementNode(7, k6200::DataTypeUltrasound, 70);
    std::optional<platform::ProcessIdentity> server;
    size_t mark = 0;
    size_t startLine = 0;
};

// Goes through the commands on a single connection. The log lines of a step are checked before the
// next request where they matter, because expectNewLines moves the mark on and would not find an
// earlier line again.
TEST_F(ServerProgram, AnswersTheCommandTable)
{
    RawClient client(folder.port());
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(waitUntil([&] { return hasLine(folder.logText(), "C0001: connected... 127.0.0.1"); }));
    setMark();

    // The engine starts only after the watchdog's pause: until then the status is not available,
    // and the status command writes no log line at all. Asked first, before the waits for the
    // once-a-second log lines of the other commands add up to the pause.
    auto before = client.call(7);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->status, 6);
    EXPECT_TRUE(before->data.empty());
    auto list = client.call(17);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->status, 6);
    expectNewLines({ "C0001: CMD 17 (0)", "C0001: Get Meas List" });

    // The exact bytes of a ping: a 4-byte request, a 4-byte reply holding 0.
    ASSERT_TRUE(client.sendBytes(frameOf(u32(0))));
    auto pong = client.receivePayload();
    ASSERT_TRUE(pong.has_value());
    EXPECT_EQ(*pong, u32(0));
    expectNewLines({ "C0001: CMD 0 (0)", "C0001: CMD Ping" });

    auto version = client.call(16);
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->status, 0);
    EXPECT_EQ(version->data, u32(2));
    // The size in the log is that of the payload, status included: 4 + 4 = 8 bytes here and 4 + 64
    // = 68 for the serial number. Replies that consist of the status alone, such as those to the
    // ping or an unknown command, leave no "Sending" line.
    expectNewLines({ "C0001: CMD 16 (0)", "C0001: Get Ver", "C0001: Sending 8 bytes - cmd 16 | re 0",
        "C0001: Send status :0" });

    auto serial = client.call(8);
    ASSERT_TRUE(serial.has_value());
    EXPECT_EQ(serial->status, 0);
    EXPECT_EQ(serial->data, field("SN-2616-0042", 64));
    expectNewLines({ "C0001: CMD 8 (0)", "C0001: GetSN", "C0001: Sending 68 bytes - cmd 8 | re 0",
        "C0001: Send status :0" });

    auto unknown = client.call(18);
    ASSERT_TRUE(unknown.has_value());
    EXPECT_EQ(unknown->status, 1);
    EXPECT_TRUE(unknown->data.empty());
    expectNewLines({ "C0001: CMD 18 (0)", "C0001: Unknown cmd" });

    // Until the engine has published its global block the status holds version 0 alone.
    std::optional<Reply> status;
    ASSERT_TRUE(waitUntil([&] {
        status = client.call(7);
        return status && status->status == 0 && status->data.size() > 4;
    }));
    // The expected block is put together from the fake engine's own records: the leading words,
    // one record for each of the 2 cards set in SetUp, then the multiplexer and the online board,
    // each after a count of 1. The whole data is compared, so a gap or a wrong order would show.
    std::vector<uint8_t> expected = u32(1);
    for (uint32_t word : { 8u, 2u }) {
        putU32(expected, word);
    }
    for (int card = 0; card < 2; ++card) {
        const auto record = fake_engine::cardRecord(card);
        expected.insert(expected.end(), record.begin(), record.end());
    }
    putU32(expected, 1);
    const auto multiplexer = fake_engine::multiplexerRecord();
    expected.insert(expected.end(), multiplexer.begin(), multiplexer.end());
    putU32(expected, 1);
    const auto board = fake_engine::onlineBoardRecord();
    expected.insert(expected.end(), board.begin(), board.end());
    EXPECT_EQ(status->data, expected);
    EXPECT_TRUE(waitUntil([&] {
        return hasInOrder(folder.logText(),
            { "WD : Init", "WD : Running R2616_MeasEngine (" + (folder / "Bin" / "R2616_MeasEngine").string() + ") ...",
                "WD : R2616_MeasEngine started...", "Measurement " + cellName(ultrasound) + " of type 27 skipped" });
    }));
    setMark();

    // The list, sorted by name, in 1512-byte node records without addresses.
    list = client.call(17);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->status, 0);
    // A count, then for each of the two measurements a size word and a record: 4 + 2 * 1516 = 3036
    // bytes. With the status that makes the 3040 of the log line. The script holds three
    // measurements, but the ultrasound one is skipped.
    ASSERT_EQ(list->data.size(), 4 + 2 * (4 + 1512u));
    EXPECT_EQ(getU32(list->data, 0), 2u);
    for (int item = 0; item < 2; ++item) {
        // The first item begins at 4 and the second at 1520. Each opens with its size, so the
        // fields of the record are counted from at + 4.
        const size_t at = 4 + item * (4 + 1512);
        // The script names the measured node first. The reverse order in the reply shows that the
        // server sorts the list and does not pass on the order of the script.
        const k6200::TreeNode& node = item == 0 ? other : measured;
        EXPECT_EQ(getU32(list->data, at), 1512u);
        EXPECT_EQ(getU32(list->data, at + 4 + 4), node.id);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&list->data[at + 4 + 8])), std::string(node.nameText()));
        EXPECT_EQ(getU32(list->data, at + 4 + 66), node.externalKey2);
        EXPECT_EQ(getU32(list->data, at + 4 + 92), static_cast<uint32_t>(k6200::DataTypeWideband));
        EXPECT_TRUE(std::all_of(&list->data[at + 4 + 1464], &list->data[at + 4 + 1476], [](uint8_t b) { return b == 0; }));
    }
    expectNewLines({ "C0001: CMD 17 (0)", "C0001: Get Meas List", "C0001: Sending 3040 bytes - cmd 17 | re 0",
        "C0001: Send status :0" });

    // Data of a known and an unknown measurement: only the known one is in the reply.
    std::vector<uint8_t> names = field(cellName(measured), 128);
    const std::vector<uint8_t> unknownName = field("999_nothing", 128);
    names.insert(names.end(), unknownName.begin(), unknownName.end());
    // The engine fills its cells' data after it has published the list: ask until the measured
    // cell's data has come.
    std::optional<Reply> data;
    ASSERT_TRUE(waitUntil([&] {
        data = client.call(19, names);
        return data && data->data.size() > 4;
    }));
    EXPECT_EQ(data->status, 0);
    // One record: the count, the name, the size 539 of what follows, then header and data, each
    // after its own length. The sizes fit together: 4 + 131 + 4 + 400 = 539, and with the status,
    // the count, the name and the size word itself 4 + 4 + 128 + 4 + 539 = 679, as logged.
    std::vector<uint8_t> record = u32(1);
    const auto nameField = field(cellName(measured), 128);
    record.insert(record.end(), nameField.begin(), nameField.end());
    putU32(record, 539);
    putU32(record, 131);
    const auto header = fake_engine::cellHeader();
    record.insert(record.end(), header.begin(), header.end());
    putU32(record, 400);
    const auto cell = fake_engine::cellData();
    record.insert(record.end(), cell.begin(), cell.end());
    EXPECT_EQ(data->data, record);
    expectNewLines({ "C0001: CMD 19 (256)", "C0001: Get Meas Data", "C0001: Sending 679 bytes - cmd 19 | re 0",
        "C0001: Send status :0" });
    auto wrongSize = client.call(19, std::vector<uint8_t>(200));
    ASSERT_TRUE(wrongSize.has_value());
    EXPECT_EQ(wrongSize->status, 2);
    expectNewLines({ "C0001: CMD 19 (200)", "C0001: Get Meas Data", "C0001: Wrong size 200" });

    // Times: local and UTC calendar fields; a set with a short record is refused.
    for (int command : { 12, 15 }) {
        auto time = client.call(command);
        ASSERT_TRUE(time.has_value());
        EXPECT_EQ(time->status, 0);
        ASSERT_EQ(time->data.size(), 16u);
        // The year is the first field, low byte first. Only a lower bound is checked, since the
        // rest depends on when the test runs.
        EXPECT_GE(time->data[0] | (time->data[1] << 8), 2024);
    }
    expectNewLines({ "C0001: CMD 12 (0)", "C0001: CMD GetTime", "C0001: Sending 20 bytes - cmd 12 | re 0",
        "C0001: Send status :0", "C0001: CMD 15 (0)", "C0001: CMD GetSystemTime",
        "C0001: Sending 20 bytes - cmd 15 | re 0", "C0001: Send status :0" });
    // One byte short of the 16 that the two reads return, so the request is refused and the clock
    // of the computer running the test is left alone.
    auto setTime = client.call(11, std::vector<uint8_t>(15));
    ASSERT_TRUE(setTime.has_value());
    EXPECT_EQ(setTime->status, 2);
    expectNewLines({ "C0001: CMD 11 (15)", "C0001: CMD SetTime(size :15)", "C0001: CMD SetTime(2)" });
}

TEST_F(ServerProgram, TransfersFilesInsideItsFolderOnly)
{
    RawClient client(folder.port());
    ASSERT_TRUE(waitUntil([&] { return hasLine(folder.logText(), "C0001: connected... 127.0.0.1"); }));
    // The line of the connection is waited for first, so that the mark lies behind it and the next
    // lines are those of the requests.
    setMark();

    // The request is a name field of 1024 bytes followed directly by the content, which gives the
    // 1029 bytes in the log. The length of the content is not sent; it is what remains after the
    // name.
    std::vector<uint8_t> send = field("Data/report.bin", 1024);
    // Holds a zero and a 255, so a transfer that treated the content as text would cut or change
    // it.
    const std::vector<uint8_t> content { 1, 2, 3, 0, 255 };
    send.insert(send.end(), content.begin(), content.end());
    auto sent = client.call(3, send);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->status, 0);
    EXPECT_EQ(bytesOf(folder / "Data" / "report.bin"), content);
    expectNewLines({ "C0001: CMD 3 (1029)", "C0001: CMD Send File", "C0001: File :Data/report.bin Size:5",
        "C0001: File written" });

    auto received = client.call(4, field("Data/report.bin", 1024));
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->status, 0);
    EXPECT_EQ(received->data, content);
    expectNewLines({ "C0001: CMD 4 (1024)", "C0001: CMD Recv File", "C0001: CMD Recv File - Data/report.bin",
        "C0001: CMD Recv File - file opened", "C0001: CMD Recv File - file size - 5",
        "C0001: File - Data/report.bin, Size:5", "C0001: File read", "C0001: Sending 9 bytes - cmd 4 | re 0",
        "C0001: Send status :0" });

    // A folder inside that is not there: the file can be neither created nor opened.
    std::vector<uint8_t> intoMissing = field("Data/missing/report.bin", 1024);
    // A write that cannot create its file answers 3 and a read that cannot open it answers 4. Both
    // differ from the 2 given for a refused path on a write.
    intoMissing.push_back('x');
    auto notCreated = client.call(3, intoMissing);
    ASSERT_TRUE(notCreated.has_value());
    EXPECT_EQ(notCreated->status, 3);
    expectNewLines({ "C0001: CMD 3 (1025)", "C0001: CMD Send File", "C0001: File :Data/missing/report.bin Size:1",
        "C0001: !! Cannot create file !!" });
    auto notOpened = client.call(4, field("Data/missing/report.bin", 1024));
    ASSERT_TRUE(notOpened.has_value());
    EXPECT_EQ(notOpened->status, 4);
    expectNewLines({ "C0001: CMD 4 (1024)", "C0001: CMD Recv File", "C0001: CMD Recv File - Data/missing/report.bin",
        "C0001: !! Cannot open file !!" });
    // The failed write must not have created the missing folder on its way.
    EXPECT_FALSE(std::filesystem::exists(folder / "Data" / "missing"));

    // No file bytes: the file is created, the write of nothing counts as failed.
    auto empty = client.call(3, field("Data/empty.bin", 1024));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->status, 2);
    EXPECT_TRUE(std::filesystem::exists(folder / "Data" / "empty.bin"));
    auto emptyRead = client.call(4, field("Data/empty.bin", 1024));
    ASSERT_TRUE(emptyRead.has_value());
    EXPECT_EQ(emptyRead->status, 2);

    auto exists = client.call(26, utf16("Data/report.bin"));
    ASSERT_TRUE(exists.has_value());
    EXPECT_EQ(exists->status, 0);
    setMark();
    auto deleted = client.call(25, utf16("Data/report.bin"));
    ASSERT_TRUE(deleted.has_value());
    EXPECT_EQ(deleted->status, 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "Data" / "report.bin"));
    expectNewLines({ "C0001: CMD 25 (32)", "C0001: CMD Delete file - Data/report.bin" });
    // Deleting a file that is not there answers 0 like a real deletion; only the log tells the two
    // apart. The test for existence that follows does answer 2.
    auto again = client.call(25, utf16("Data/report.bin"));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->status, 0);
    expectNewLines({ "C0001: CMD 25 (32)", "C0001: CMD Delete file (file not found) - Data/report.bin" });
    auto gone = client.call(26, utf16("Data/report.bin"));
    ASSERT_TRUE(gone.has_value());
    EXPECT_EQ(gone->status, 2);
    expectNewLines({ "C0001: CMD 26 (32)", "C0001: CMD File exist - Data/report.bin" });

    // Nothing outside the folder is written, read, tested or deleted.
    testing_support::TempDir outside;
    std::ofstream(outside / "secret.txt") << "secret";
    std::filesystem::create_directory_symlink(outside.path(), folder / "Data" / "link");
    const std::string outsideFile = (outside / "secret.txt").string();
    // The ways out that are tried: a step up, a full path, a link inside the folder, steps up with
    // backslashes, and lastly a folder where a file is wanted. Each is sent to all four file
    // commands, since each of them takes a path of its own.
    for (const std::string& path : { std::string("../secret.txt"), outsideFile, std::string("Data/link/secret.txt"),
             std::string("Data\\..\\..\\secret.txt"), std::string("Data") }) {
        SCOPED_TRACE(path);
        std::vector<uint8_t> write = field(path, 1024);
        write.push_back('x');
        auto refusedWrite = client.call(3, write);
        ASSERT_TRUE(refusedWrite.has_value());
        EXPECT_EQ(refusedWrite->status, 2);
        auto refusedRead = client.call(4, field(path, 1024));
        ASSERT_TRUE(refusedRead.has_value());
        EXPECT_EQ(refusedRead->status, 4);
        EXPECT_TRUE(refusedRead->data.empty());
        EXPECT_EQ(client.call(26, utf16(path))->status, 2);
        EXPECT_EQ(client.call(25, utf16(path))->status, 2);
    }
    // The statuses alone would not show a write that was made and then reported as refused, so the
    // file outside is compared as well.
    EXPECT_EQ(bytesOf(outside / "secret.txt"), std::vector<uint8_t>({ 's', 'e', 'c', 'r', 'e', 't' }));
    EXPECT_TRUE(hasLine(folder.logText(), "C0001: Path refused - " + outsideFile));
}

TEST_F(ServerProgram, TransfersFilesOfNamesAsLongAsTheSystemTakes)
{
    RawClient client(folder.port());
    // The file name alone fills NAME_MAX, the longest one a folder entry may have. A temporary
    // name made by adding something to it could not be created.
    const std::string name = "Data/" + std::string(NAME_MAX, 'n');
    // The first round creates the file and the second replaces it with a shorter one. If the old
    // bytes were only overwritten, the third would still be there after the second round.
    for (const std::vector<uint8_t>& content : { std::vector<uint8_t> { 1, 2, 3 }, std::vector<uint8_t> { 4, 5 } }) {
        std::vector<uint8_t> send = field(name, 1024);
        send.insert(send.end(), content.begin(), content.end());
        auto sent = client.call(3, send);
        ASSERT_TRUE(sent.has_value());
        EXPECT_EQ(sent->status, 0);
        auto received = client.call(4, field(name, 1024));
        ASSERT_TRUE(received.has_value());
        EXPECT_EQ(received->status, 0);
        EXPECT_EQ(received->data, content);
    }
    // The folder holds the file and the script and nothing else, so neither round has left a
    // temporary file behind.
    EXPECT_EQ(testing_support::entryNames(folder / "Data"),
        (std::vector<std::string> { std::string(NAME_MAX, 'n'), "script.r26" }));
}

TEST_F(ServerProgram, UploadsScriptsAndStopsCleanly)
{
    RawClient client(folder.port());
    ASSERT_TRUE(waitUntil([&] { return hasLine(folder.logText(), "C0001: connected... 127.0.0.1"); }));
    // Waits for its next request from long before the stop: the stop ends its connection. (One that
    // has just been answered may see the stop at the top of its loop and end without a line.)
    RawClient waiting(folder.port());
    // An answered ping proves that the server has taken this connection and serves it. It is the
    // second one, so its lines in the log begin with C0002.
    ASSERT_TRUE(waiting.call(0).has_value());
    const auto original = bytesOf(folder / "Data" / "script.r26");
    setMark();

    // The same project again: no difference, the regulators keep their history.
    auto equal = client.call(6, original);
    ASSERT_TRUE(equal.has_value());
    EXPECT_EQ(equal->status, 0);
    expectNewLines({ "C0001: CMD 6 (" + std::to_string(original.size()) + ")", "C0001: CMD CFG",
        "C0001: cfg written", "C0001: comparing old&new config", "C0001: projects are equal",
        "C0001: restarting WD" });
    // The restarted watchdog writes its first line on its own thread.
    EXPECT_TRUE(waitUntil([&] {
        return hasInOrder(folder.logText(),
            { "C0001: restarting WD", "WD : Thread stop", "WD : Stop WD", "WD : Sending stop signal",
                "WD : Stopping OPC", "WD : Stopping R2600", "WD : Closed", "WD : Thread stopped", "WD : Thread start",
                "WD : Init" });
    }));
    EXPECT_TRUE(std::filesystem::exists(folder / "Regulator" / "sub" / "history.txt"));
    // An upload keeps the script it replaces as script.tmp, even when both are the same.
    EXPECT_EQ(bytesOf(folder / "Data" / "script.tmp"), original);

    // An empty or unreadable upload is refused and the script stays.
    for (const std::vector<uint8_t>& bad : { std::vector<uint8_t> {}, std::vector<uint8_t> { 1, 0, 0, 0, 9 } }) {
        auto refused = client.call(6, bad);
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->status, 2);
        // Checked after each refusal, so an upload that damaged the script would be noticed at the
        // request that did it.
        EXPECT_EQ(bytesOf(folder / "Data" / "script.r26"), original);
    }

    // Another project name empties the regulator folder, sub-folders too.
    const auto renamed = testing_support::onlineScriptBytes(scriptOf(L"Other plant", { measured, other }));
    setMark();
    auto different = client.call(6, { renamed.begin(), renamed.end() });
    ASSERT_TRUE(different.has_value());
    EXPECT_EQ(different->status, 0);
    // The texts are matched character by character and are spelled as the server writes them; a
    // change there has to be made here too.
    EXPECT_TRUE(hasInOrder(folder.logText(),
        { "C0001: comparing old&new config", "C0001: restarting WD",
            "C0001: procects difference : 'different project names' deleting directory content" }));
    EXPECT_TRUE(std::filesystem::is_empty(folder / "Regulator"));
    EXPECT_EQ(bytesOf(folder / "Data" / "script.r26"), std::vector<uint8_t>(renamed.begin(), renamed.end()));
    // The mark stands for a history that is still to be cleared. It has to be gone after the
    // clearing, or the next start would delete the history of the new project.
    EXPECT_FALSE(std::filesystem::exists(r2616::ServerPaths(folder.path()).regulatorsOutdatedMark));

    // SIGTERM ends the server and its engine, in order, with exit code 0.
    kill(server->pid, SIGTERM);
    int status = -1;
    // Waits here and not through stopServer, which throws the exit status away. The server is
    // cleared afterwards because its id is no longer valid for TearDown.
    waitpid(server->pid, &status, 0);
    server.reset();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The process has ended, so the log is complete and can be read without waiting. C0002 is the
    // connection that was idle at the stop.
    EXPECT_TRUE(hasInOrder(folder.logText(),
        { "Service stopping...", "Stop threads..", "WD : Thread stop", "WD : Closed", "WD : Thread stopped",
            "TCP : Thread stopping", "TCP : Closed", "TCP : Thread stopped", "C0002: Socket Fault Err:  0",
            "C0002: WD close socket...", "threads stopped....", "Stop threads..", "Service stop",
            "===============" }));
    EXPECT_FALSE(platform::findProcessByName("R2616_MeasEngine").has_value());
}

TEST_F(ServerProgram, AnUploadThatFailsKeepsTheScriptAndTheRegulatorsHistory)
{
    const auto original = bytesOf(folder / "Data" / "script.r26");
    const auto history = folder / "Regulator" / "sub" / "history.txt";
    // The old script cannot be kept aside, so the new one cannot take its place.
    std::filesystem::create_directories(folder / "Data" / "script.tmp" / "in the way");
    const auto renamed = testing_support::onlineScriptBytes(scriptOf(L"Other plant", { measured }));
    RawClient client(folder.port());
    auto refused = client.call(6, { renamed.begin(), renamed.end() });
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->status, 2);
    EXPECT_EQ(bytesOf(folder / "Data" / "script.r26"), original);
    EXPECT_TRUE(std::filesystem::exists(history));
    // The log tells the difference and what became of the history.
    const std::string difference = "procects difference : 'different project names'";
    // The difference is found before the files are moved, but the history may be deleted only when
    // the new script takes its place. The line therefore says that the content is kept, and the
    // error follows it.
    EXPECT_TRUE(hasInOrder(folder.logText(),
        { "C0001: comparing old&new config", "C0001: restarting WD", "C0001: " + difference + " keeping directory content",
            "C0001: err writing cfg file" }));
    EXPECT_FALSE(hasLine(folder.logText(), "C0001: " + difference + " deleting directory content"));

    // Each start tries to complete the upload again; while it cannot, the history stays.
    stopServer();
    startServer();
    EXPECT_TRUE(loggedSinceStart("CFG: err completing unfinished upload"));
    EXPECT_TRUE(loggedSinceStart("CFG: " + difference + " keeping directory content"));
    EXPECT_FALSE(loggedSinceStart("CFG: " + difference + " deleting directory content"));
    EXPECT_EQ(bytesOf(folder / "Data" / "script.r26"), original);
    EXPECT_TRUE(std::filesystem::exists(history));

    // Once it can, the new project takes the script's place and the old history goes.
    stopServer();
    // Removes the obstacle and nothing else. The upload that completes now is the one sent at the
    // beginning, without a new request from a client.
    std::filesystem::remove_all(folder / "Data" / "script.tmp");
    startServer();
    EXPECT_TRUE(loggedSinceStart("CFG: " + difference + " deleting directory content"));
    EXPECT_TRUE(loggedSinceStart("CFG: unfinished upload completed"));
    EXPECT_EQ(bytesOf(folder / "Data" / "script.r26"), std::vector<uint8_t>(renamed.begin(), renamed.end()));
    // The old script is now kept aside, in the place where the folder was.
    EXPECT_EQ(bytesOf(folder / "Data" / "script.tmp"), original);
    EXPECT_TRUE(std::filesystem::is_empty(folder / "Regulator"));
}

TEST_F(ServerProgram, AnUploadCutShortIsFinishedByTheNextStart)
{
    stopServer();
    // As a stop between two renames of an upload left it: the script moved aside, the new one
    // written beside it.
    const auto original = bytesOf(folder / "Data" / "script.r26");
    std::filesystem::rename(folder / "Data" / "script.r26", folder / "Data" / "script.tmp");
    // The same project with a single measurement. The project name gives no reason to clear
    // anything, and a count of 1 in the list shows that the new script was loaded and not the old
    // one with two usable measurements.
    const auto next = testing_support::onlineScriptBytes(scriptOf(L"Plant", { measured }));
    testing_support::writeBytes(folder / "Data" / "script.upload", next);

    startServer();
    std::optional<Reply> list;
    // The list is available only when the engine runs and has been read, so the request is
    // repeated until its status is 0, each time over a new connection.
    ASSERT_TRUE(waitUntil([&] {
        RawClient client(folder.port());
        list = client.call(17);
        return list && list->status == 0;
    }));
    ASSERT_GE(list->data.size(), 4u);
    EXPECT_EQ(getU32(list->data, 0), 1u);
    EXPECT_EQ(bytesOf(folder / "Data" / "script.r26"), std::vector<uint8_t>(next.begin(), next.end()));
    EXPECT_EQ(bytesOf(folder / "Data" / "script.tmp"), original);
    // The upload was renamed into place and not copied; were it still there, the next start would
    // take it for unfinished again.
    EXPECT_FALSE(std::filesystem::exists(folder / "Data" / "script.upload"));
}

TEST_F(ServerProgram, AHistoryThatAStopKeptAfterTheNewScriptTookItsPlaceIsClearedAtTheStart)
{
    const auto original = bytesOf(folder / "Data" / "script.r26");
    const auto renamed = testing_support::onlineScriptBytes(scriptOf(L"Other plant", { measured }));
    const auto history = folder / "Regulator" / "sub" / "history.txt";
    const auto mark = r2616::ServerPaths(folder.path()).regulatorsOutdatedMark;
    stopServer();
    // As a stop between the rename of a new project's script and the clearing of the old history
    // left it.
    testing_support::writeBytes(folder / "Data" / "script.tmp", original);
    testing_support::writeBytes(folder / "Data" / "script.r26", renamed);
    // The file is empty: it is its presence that tells the next start that the history belongs to
    // a replaced project.
    testing_support::writeBytes(mark, {});
    startServer();
    EXPECT_TRUE(loggedSinceStart("CFG: clearing the regulator history of the replaced project"));
    EXPECT_TRUE(std::filesystem::is_empty(folder / "Regulator"));
    // Removed together with the history. The restart below depends on it, as a mark left behind
    // would have the new history cleared as well.
    EXPECT_FALSE(std::filesystem::exists(mark));
    EXPECT_EQ(bytesOf(folder / "Data" / "script.r26"), std::vector<uint8_t>(renamed.begin(), renamed.end()));

    // The new project's own history stays at the next start.
    std::filesystem::create_directories(history.parent_path());
    testing_support::writeBytes(history, { 'n', 'e', 'w' });
    stopServer();
    startServer();
    EXPECT_TRUE(std::filesystem::exists(history));

    // A stop before the rename: the upload is completed and judged anew, here as equal.
    stopServer();
    // The upload has the content of the script in place, so the comparison finds no difference.
    // The mark has to yield to that result: it is removed and the history stays.
    testing_support::writeBytes(folder / "Data" / "script.upload", renamed);
    testing_support::writeBytes(mark, {});
    startServer();
    EXPECT_TRUE(loggedSinceStart("CFG: projects are equal"));
    EXPECT_TRUE(loggedSinceStart("CFG: unfinished upload completed"));
    EXPECT_TRUE(std::filesystem::exists(history));
    EXPECT_FALSE(std::filesystem::exists(mark));
}

TEST_F(ServerProgram, AScriptThatIsALinkIsNotReadToJudgeTheHistory)
{
    stopServer();
    const auto original = bytesOf(folder / "Data" / "script.r26");
    testing_support::TempDir outside;
    const auto elsewhere = testing_support::onlineScriptBytes(scriptOf(L"Elsewhere", { measured }));
    testing_support::writeBytes(outside / "script.r26", elsewhere);
    std::filesystem::remove(folder / "Data" / "script.r26");
    std::filesystem::create_symlink(outside / "script.r26", folder / "Data" / "script.r26");
    // A regular upload waits beside the linked script, so the start has to complete it. To judge
    // the history it would need to read the script in place, which is a link.
    testing_support::writeBytes(folder / "Data" / "script.upload", original);

    startServer();
    EXPECT_TRUE(loggedSinceStart("CFG: Link refused - " + (folder / "Data" / "script.r26").string()));
    // Without a script to compare there is no verdict, and so no reason to delete: the history is
    // kept. The script outside has another project name, so reading it through the link would have
    // led to a clearing.
    EXPECT_FALSE(loggedSinceStart("CFG: comparing old&new config"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Regulator" / "sub" / "history.txt"));
    // The link itself gave way to the upload. The file outside that it pointed to keeps its
    // content, as the last check shows, so nothing was written through the link.
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "Data" / "script.r26"));
    EXPECT_EQ(bytesOf(folder / "Data" / "script.r26"), original);
    EXPECT_EQ(bytesOf(outside / "script.r26"), std::vector<uint8_t>(elsewhere.begin(), elsewhere.end()));
}

TEST_F(ServerProgram, AScriptOrUploadThatIsALinkIsRefusedAtTheStart)
{
    const auto script = folder / "Data" / "script.r26";
    const auto original = bytesOf(script);
    const auto history = folder / "Regulator" / "sub" / "history.txt";
    testing_support::TempDir outside;
    // Four measurements, a number that neither case expects. A count of 4 in the list would give
    // away that the script outside had been read.
    const auto elsewhere = testing_support::onlineScriptBytes(scriptOf(L"Elsewhere",
        { measurementNode(11, k6200::DataTypeWideband, 110), measurementNode(12, k6200::DataTypeWideband, 120),
            measurementNode(13, k6200::DataTypeWideband, 130), measurementNode(14, k6200::DataTypeWideband, 140) }));
    testing_support::writeBytes(outside / "script.r26", elsewhere);
    // The script in place is not read: no measurements. An upload is not taken: the script in place
    // stays, with its measurements.
    const std::pair<std::filesystem::path, uint32_t> cases[] = { { script, 0 }, { folder / "Data" / "script.upload", 2 } };
    for (const auto& [link, listed] : cases) {
        SCOPED_TRACE(link.filename().string());
        stopServer();
        // In the first round this takes the real script away. In the second there is no upload
        // yet, and removing a file that is not there is no error.
        std::filesystem::remove(link);
        std::filesystem::create_symlink(outside / "script.r26", link);

        startServer();
        std::optional<Reply> list;
        ASSERT_TRUE(waitUntil([&] {
            RawClient client(folder.port());
            list = client.call(17);
            return list && list->status == 0;
        }));
        ASSERT_GE(list->data.size(), 4u);
        EXPECT_EQ(getU32(list->data, 0), listed);
        // The log reaches its file within a second.
        EXPECT_TRUE(waitUntil([&] { return loggedSinceStart("CFG: Link refused - " + link.string()); }));
        EXPECT_TRUE(std::filesystem::exists(history));
        EXPECT_EQ(bytesOf(outside / "script.r26"), std::vector<uint8_t>(elsewhere.begin(), elsewhere.end()));
        // Only when the upload is the link does a real script lie in place, and then it has to be
        // untouched.
        if (link != script) {
            EXPECT_FALSE(std::filesystem::is_symlink(script));
            EXPECT_EQ(bytesOf(script), original);
        }
        // Puts the folder back for the next round: the link goes, so that the write creates a
        // regular file and does not run through the link into the file outside.
        std::filesystem::remove(link);
        testing_support::writeBytes(script, original);
    }
}

TEST_F(ServerProgram, LeftoversOfWritesCutShortAreRemovedAtTheStart)
{
    stopServer();
    // The names of temporary files carry the id of the process that wrote them. An ended process
    // makes a file a leftover, while the id 1 used further down belongs to a process that always
    // runs.
    const std::string ended = std::to_string(endedProcess());
    // For the folder "Data/", the file "keep.bin", the process 123 and the number 0 this gives
    // "Data/.keep.bin.~replacing-123-0". The entries that are to be kept each miss some part of
    // this form or name a running process.
    auto temporary = [](const std::string& folder, const std::string& file, const std::string& pid, int n) {
        return folder + "." + file + ".~replacing-" + pid + "-" + std::to_string(n);
    };
    std::vector<std::string> leftovers { temporary("Data/", "keep.bin", ended, 0),
        temporary("Data/", "script.upload", ended, 0), temporary("Bin/", "R2616_MeasEngine", ended, 2),
        temporary("", "R2616_SN.TXT", ended, 3) };
    // Of a process that still runs, or a user's files that only look alike.
    const std::vector<std::string> kept { "Data/keep.bin", temporary("Data/", "keep.bin", "1", 0),
        temporary("Data/", "keep.bin", ended, 0) + ".old", "Data/keep.bin.~" + ended + "-0", "Data/report.~" + ended + "-06",
        "Bin/notes.~" + ended + "-1", "Regulator/sub/history.txt.~" + ended + "-12", "Data/notes.~" + ended,
        "Data/.~" + ended + "-0" };
    for (const auto& name : leftovers) {
        testing_support::writeBytes(folder / name, std::vector<unsigned char>(300'000, 7));
    }
    for (const auto& name : kept) {
        testing_support::writeBytes(folder / name, { 'k' });
    }
    // That of a file of the longest name, as a process stopped in the midst of its write left it.
    const auto before = testing_support::entryNames(folder / "Data");
    ASSERT_TRUE(testing_support::runKilledAtFileChange(
        2, [&] { platform::replaceFile(folder / "Data" / std::string(NAME_MAX, 'l'), "new"); }));
    // The leftover is found by comparing the listings and not by its name: a name that already has
    // NAME_MAX characters does not fit into a temporary name unchanged.
    for (const auto& name : testing_support::entryNames(folder / "Data")) {
        if (std::find(before.begin(), before.end(), name) == before.end()) {
            leftovers.push_back("Data/" + name);
        }
    }
    // Four written by hand and one from the stopped write. Any other number means that the process
    // was stopped too early to leave a file, or left more than one, and the checks below would not
    // test what they should.
    ASSERT_EQ(leftovers.size(), 5u);
    startServer();
    for (const auto& name : leftovers) {
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
        // Each removal is logged with the full path, so the log tells which files the start has
        // deleted.
        EXPECT_TRUE(loggedSinceStart("Leftover of an unfinished write removed - " + (folder / name).string())) << name;
    }
    for (const auto& name : kept) {
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    }
    // The check of the whole folder must not touch ordinary files, those in sub-folders included.
    EXPECT_TRUE(std::filesystem::exists(folder / "Regulator" / "sub" / "history.txt"));
}

} // namespace
