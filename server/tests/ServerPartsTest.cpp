// The small parts of the server: log lines, the script's read, project comparison, file names of
// requests, settings.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/syscall.h>

#include "core/stream/InterfaceError.h"
#include "server/command/ProjectUpload.h"
#include "server/command/ServerFiles.h"
#include "server/core/ServerCore.h"
#include "server/core/ServerSettings.h"
#include "server/data/ServerScriptFile.h"
#include "server/log/ServerLog.h"
#include "server/protocol/ServerCommand.h"
#include "server/tests/ServerFolder.h"
#include "server/tests/ServerLogLines.h"
#include "testing/OnlineScriptWriter.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"
#include "testing/TracedChild.h"
#include "testing/WaitUntil.h"

namespace {

using namespace server_test;

TEST(ServerLog, LineFormatAndRotation)
{
    std::tm time {};
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_hour = 9;
    time.tm_min = 3;
    time.tm_sec = 7;
    // The month counts from 0, so 2 gives 03. The hour has no leading zero, while the milliseconds
    // are filled up to three digits.
    EXPECT_EQ(r2616::LogFile::formatLine(0, time, 42, "text"), "{0} 03/05 9:03:07:042  text");
    // With a one-digit hour the part before the text is 23 characters long: 4 for "{0} ", 6 for
    // the date, 11 for the time and 2 spaces. Of the 600 characters of text 511 are kept.
    EXPECT_EQ(r2616::LogFile::formatLine(0, time, 0, std::string(600, 'x')).size(), 23 + 511u);

    testing_support::TempDir dir;
    {
        // An old log is there already, so the switch of files has to replace it and not fail on
        // the taken name.
        std::ofstream(dir / "log_old.log") << "older";
        r2616::LogFile log(false, 0, dir / "log", 100);
        // With its prefix and line end this line takes 85 or 86 bytes, under the limit of 100. The
        // second one brings the file to at least 170 bytes, and only then is it renamed, so both
        // lines stay together in the old log and "next" begins the new one.
        log.write(0, std::string(60, 'a'));
        log.write(0, std::string(60, 'b')); // passes the limit: the file becomes the old log
        log.write(0, "next");
    }
    const auto old = testing_support::readBytes(dir / "log_old.log");
    const std::string oldText(old.begin(), old.end());
    EXPECT_NE(oldText.find(std::string(60, 'b') + "\r\n"), std::string::npos);
    EXPECT_EQ(oldText.find("older"), std::string::npos);
    const auto current = testing_support::readBytes(dir / "log.log");
    const std::string text(current.begin(), current.end());
    EXPECT_NE(text.find("  next\r\n"), std::string::npos);
    EXPECT_EQ(text.find("bbb"), std::string::npos);

    // A log that is appended to counts the bytes it found.
    std::ofstream(dir / "grown.log") << std::string(90, 'g');
    {
        // The 90 bytes found and a line of 29 or 30 make at least 119, past the limit of 100. Had
        // the log counted its own bytes alone, it would not have changed files here.
        r2616::LogFile log(false, 0, dir / "grown", 100);
        log.write(0, "over");
    }
    // The hour has one digit or two: the line's length depends on the time of day.
    const auto grown = testing_support::readBytes(dir / "grown_old.log");
    const std::string grownText(grown.begin(), grown.end());
    // The 91st character is the bracket that opens the new line, so the line follows the old bytes
    // directly and nothing of them was overwritten.
    EXPECT_EQ(grownText.substr(0, 91), std::string(90, 'g') + "{");
    EXPECT_TRUE(grownText.ends_with("  over\r\n"));
    // The change of files comes after the line that passes the limit, so that line goes to the old
    // log and nothing is left for the new one.
    EXPECT_TRUE(testing_support::readBytes(dir / "grown.log").empty());
}

TEST(ServerLog, LinesReachTheFileOnFlushOnTheTimerAndAtTheEnd)
{
    testing_support::TempDir dir;
    // The two spaces before the text and the line end after it are part of the match, so a line
    // that has reached the file only in part does not count.
    auto inFile = [&](const std::string& text) {
        const auto bytes = testing_support::readBytes(dir / "log.log");
        return std::string(bytes.begin(), bytes.end()).find("  " + text + "\r\n") != std::string::npos;
    };
    {
        // An interval of an hour keeps the timer out of this block: "first" can reach the file
        // only through flush, and "last" only through the destructor at the end of the block.
        r2616::LogFile log(false, 0, dir / "log", r2616::LogFile::defaultSizeLimit, std::chrono::hours(1));
        log.write(0, "first");
        EXPECT_FALSE(inFile("first"));
        log.flush();
        EXPECT_TRUE(inFile("first"));
        log.write(0, "last");
    }
    EXPECT_TRUE(inFile("last"));
    // Opened on the same file again, now with a short interval and no flush, so that only the
    // timer can bring the line out while the log is still open.
    r2616::LogFile log(false, 0, dir / "log", r2616::LogFile::defaultSizeLimit, std::chrono::milliseconds(20));
    log.write(0, "timed");
    EXPECT_TRUE(testing_support::waitUntil([&] { return inFile("timed"); }));
}

TEST(ServerLog, LinesOfManyThreadsKeepTheOrderTheyWereWrittenIn)
{
    testing_support::TempDir dir;
    constexpr int threads = 8;
    constexpr int linesPerThread = 500;
    {
        r2616::LogFile log(false, 0, dir / "log", r2616::LogFile::defaultSizeLimit, std::chrono::milliseconds(1));
        // Each line hands on to the next thread: line i of the file must be the i-th written.
        std::atomic<int> turn { 0 };
        // Declared after the log and the turn, so the threads are joined before either of them is
        // destroyed, and all lines are written when the block ends.
        std::vector<std::jthread> writers;
        for (int t = 0; t < threads; ++t) {
            writers.emplace_back([&, t] {
                // Thread t writes the numbers t, t + 8, t + 16 and so on; together the eight
                // threads write 0 to 3999, each number once.
                for (int i = t; i < threads * linesPerThread; i += threads) {
                    while (turn.load() != i) {
                        std::this_thread::yield();
                    }
                    log.write(0, std::to_string(i));
                    // The turn passes on only after write has returned, so the order of the calls
                    // is fixed although neighbouring lines come from different threads. A log that
                    // gathered lines by thread would mix them up.
                    turn.store(i + 1);
                }
            });
        }
    }
    std::ifstream in(dir / "log.log", std::ios::binary);
    int expected = 0;
    // getline takes off the line feed alone, so the carriage return is still at the end of each
    // line.
    for (std::string line; std::getline(in, line); ++expected) {
        ASSERT_TRUE(line.ends_with("  " + std::to_string(expected) + "\r")) << line;
    }
    // The loop checks only lines that are there; the count shows that none is missing at the end.
    EXPECT_EQ(expected, threads * linesPerThread);
}

// Compares pairs of scripts and expects the text of the first difference that makes the old
// regulator history useless, or an empty text when the history may stay.
TEST(ProjectUpload, DifferencesThatClearTheRegulators)
{
    const auto spectrum = measurementNode(1, k6200::DataTypeSpec, 10);
    auto otherUnit = spectrum;
    otherUnit.content.measurement()->params.setUnit(&k6200::unitMmPerS);
    auto acceleration = spectrum;
    acceleration.content.measurement()->params.setUnit(&k6200::unitG);
    // Has the id and the key of the spectrum, so the two scripts hold the same measurement with
    // another type and not one removed and one added.
    const auto overall = measurementNode(1, k6200::DataTypeWideband, 10);
    const auto added = measurementNode(2, k6200::DataTypeSpeed, 11);
    struct Case {
        const char* what;
        k6200::OnlineScript previous, next;
        std::wstring difference;
    };
    // In the last case the second measurement moves up to the first place. Compared by position it
    // would meet the spectrum and give "different type"; the empty result shows that measurements
    // are matched by identity, and that one found in a single script is no difference.
    const Case cases[] = {
        { "same", scriptOf(L"A", { spectrum }), scriptOf(L"A", { spectrum }), L"" },
        { "name", scriptOf(L"A", { spectrum }), scriptOf(L"B", { spectrum }), L"different project names" },
        { "type", scriptOf(L"A", { spectrum, added }), scriptOf(L"A", { overall, added }), L"different type" },
        { "unit", scriptOf(L"A", { otherUnit }), scriptOf(L"A", { acceleration }), L"different units" },
        { "added", scriptOf(L"A", { spectrum }), scriptOf(L"A", { spectrum, added }), L"" },
        { "removed", scriptOf(L"A", { spectrum, added }), scriptOf(L"A", { added }), L"" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r2616::projectDifference(c.previous, c.next), c.difference) << c.what;
    }
}

// The data folder, made for the first upload, is on the disc with its name before the upload is taken.
TEST(ProjectUpload, ANewDataFolderIsOnTheDiscWithItsName)
{
    testing_support::TempDir dir;
    const r2616::ServerPaths paths(std::filesystem::weakly_canonical(dir.path()));
    // Only the regulator folder is made here. The data folder is left out on purpose, so that the
    // upload itself has to create it.
    std::filesystem::create_directories(paths.regulatorFolder);
    testing_support::writeOnlineScript(dir / "next.r26", scriptOf(L"A", { measurementNode(1, k6200::DataTypeWideband, 10) }));
    const auto upload = testing_support::readBytes(dir / "next.r26");
    std::vector<testing_support::DiscCall> trace;
    // The upload runs inside the helper, which notes the disc calls in the trace in their order.
    // The return code alone would not show whether the new folder was synced before the upload was
    // reported as taken.
    const int code = testing_support::runNotingSyncs(
        [&] {
            r2616::ServerCore core(paths, r2616::ServerSettings());
            // A stopped server starts no engine watchdog when the upload asks for a restart.
            core.stop();
            return r2616::uploadProject(core, 1, upload.data(), upload.size());
        },
        trace);
    EXPECT_EQ(code, r2616::SRV_OK);
    EXPECT_EQ(testing_support::madeFolderFault(trace, paths.dataFolder), "");
}

// A script swapped for a link after whatever looked at its name is still refused when it is opened.
TEST(ServerScriptFile, ALinkPutInTheScriptsPlaceJustBeforeItsOpenIsRefused)
{
    testing_support::TempDir dir;
    testing_support::TempDir outside;
    const auto script = dir / "script.r26";
    testing_support::writeOnlineScript(script, scriptOf(L"Here", { measurementNode(1, k6200::DataTypeWideband, 10) }));
    // The file outside is a valid script too, so following the link would load it without an
    // error. A refusal can then come only from the link itself.
    testing_support::writeOnlineScript(
        outside / "script.r26", scriptOf(L"Elsewhere", { measurementNode(2, k6200::DataTypeWideband, 20) }));
    bool swapped = false;
    const int code = testing_support::runTraced(
        [&] {
            r2616::setServerLog(std::make_unique<r2616::LogFile>(false, 0, dir / "R2616_Server"));
            k6200::OnlineScript loaded;
            const int32_t result = r2616::loadServerScript(loaded, script, "CFG");
            // Lets go of the log before the result is returned, so that its buffered lines are in
            // the file when the test reads it.
            r2616::setServerLog(nullptr);
            return result;
        },
        [&](const testing_support::TracedCall& call) {
            // The path is the first argument of open but the second of openat, where the folder's
            // descriptor comes first. Both are checked because either call may be used for the
            // open.
            const bool opensScript = (call.number == SYS_open && call.pathArgument(0) == script.string())
                || (call.number == SYS_openat && call.pathArgument(1) == script.string());
            // The swap is made once, while the call is held and before it goes on. Any look the
            // loader took at the name earlier has seen a plain file.
            if (opensScript && !swapped) {
                std::filesystem::remove(script);
                std::filesystem::create_symlink(outside / "script.r26", script);
                swapped = true;
            }
            return testing_support::TraceStep::Go;
        });
    // If no open was caught, the script was never swapped and the checks below would say nothing
    // about links.
    ASSERT_TRUE(swapped);
    EXPECT_EQ(code, InterfaceError::InvalidPath);
    const auto log = testing_support::readBytes(dir / "R2616_Server.log");
    EXPECT_TRUE(hasLine(std::string(log.begin(), log.end()), "CFG: Link refused - " + script.string()));
}

TEST(ServerFiles, RequestedNamesStayInsideTheFolder)
{
    testing_support::TempDir root;
    testing_support::TempDir outside;
    std::filesystem::create_directories(root / "Data");
    std::ofstream(root / "Data" / "a.txt") << "a";
    // The three links differ: this one is a file link to a target that does not exist, the next a
    // folder link to one that does, and the last a folder link to nothing. A check that only
    // resolves existing targets would let the first and the last through.
    std::filesystem::create_symlink(outside / "x", root / "Data" / "link.txt");
    std::filesystem::create_directory_symlink(outside.path(), root / "out");
    std::filesystem::create_directory_symlink(outside / "none", root / "Data" / "dangling");
    // The temporary folder may itself be reached through a link, so the expected paths are built
    // from its resolved form, which is what confinedPath returns.
    const auto base = std::filesystem::canonical(root.path());
    struct Case {
        std::string requested;
        bool taken;
    };
    // Both kinds of slash separate folders, and a full path is taken if it lies inside. A name
    // that means a folder is refused, and so is any with "..", even "Data/../Data/a.txt", which
    // would lead back inside.
    const Case cases[] = {
        { "Data/a.txt", true },
        { "Data\\a.txt", true },
        { "Data/new.txt", true },
        // A folder not there yet stays inside: writing into it fails as any failed create does.
        { "missing/x.txt", true },
        { "Data/missing/deeper/x.txt", true },
        { (base / "Data" / "a.txt").string(), true },
        { "", false },
        { "Data", false },
        { "Data/", false },
        { "../a.txt", false },
        { "Data/../Data/a.txt", false },
        { "Data/link.txt", false },
        { "out/x", false },
        { "out/missing/x.txt", false },
        { "Data/dangling/x.txt", false },
        { (outside / "x").string(), false },
        { "/etc/passwd", false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r2616::confinedPath(root.path(), c.requested).has_value(), c.taken) << c.requested;
    }
    EXPECT_EQ(r2616::confinedPath(root.path(), "missing/x.txt"), base / "missing" / "x.txt");
    // A field ends at its first zero byte or, when it has none, at its size: the 7 bytes here give
    // "abc", and so do the first 3 of "abcdef" below.
    EXPECT_EQ(r2616::fieldText(reinterpret_cast<const uint8_t*>("abc\0def"), 7), "abc");
    EXPECT_EQ(r2616::fieldText(reinterpret_cast<const uint8_t*>("abcdef"), 3), "abc");
}

TEST(ServerSettings, FileAndPeers)
{
    testing_support::TempDir dir;
    std::ofstream(dir / "R2616_Server.ini")
        << "[Server]\r\nPort=4000\r\nBindAddress=10.1.2.3\r\nAllowedPeers=10.0.0.7, 10.0.0.8\r\nWatchPeers=10.0.0.9\r\n"
           "RebootCommand=/bin/true now\r\nMaxConnections=12\r\nMaxPeerConnections=4\r\nFrameTimeout=5\r\n"
           "FrameDeadline=90\r\nFrameMinRate=4096\r\nIdleTimeout=60\r\n";
    const auto settings = r2616::ServerSettings::load(dir / "R2616_Server.ini");
    EXPECT_EQ(settings.port, 4000);
    EXPECT_EQ(settings.bindAddress, "10.1.2.3");
    // The command line is split at its spaces into program and arguments. The power-off command is
    // not in the file and keeps its default.
    EXPECT_EQ(settings.rebootCommand, (std::vector<std::string> { "/bin/true", "now" }));
    EXPECT_EQ(settings.powerOffCommand, (std::vector<std::string> { "systemctl", "poweroff" }));
    EXPECT_EQ(settings.maxConnections, 12u);
    EXPECT_EQ(settings.frameTimeout, std::chrono::seconds(5));
    EXPECT_EQ(settings.frameDeadline, std::chrono::seconds(90));
    EXPECT_EQ(settings.frameMinRate, 4096u);
    EXPECT_EQ(settings.maxPeerConnections, 4u);
    EXPECT_EQ(settings.idleTimeout, std::chrono::seconds(60));
    // The connections left for remote peers are the total less the share of one peer: 12 - 4 = 8
    // here, and 256 - 32 = 224 for the defaults below.
    EXPECT_EQ(settings.remoteConnections(), 8u);
    struct Peer {
        const char* address;
        bool mayConnect;
        bool mayChange;
    };
    // Other loopback addresses than the one this computer's programs connect from are strangers.
    const Peer peers[] = { { "127.0.0.1", true, true }, { "::1", true, true }, { "::ffff:127.0.0.1", true, true },
        { "10.0.0.7", true, true }, { "10.0.0.8", true, true }, { "10.0.0.9", true, false },
        { "127.8.9.1", false, false }, { "", false, false }, { "192.168.1.1", false, false } };
    for (const auto& peer : peers) {
        EXPECT_EQ(settings.mayConnect(peer.address), peer.mayConnect) << peer.address;
        EXPECT_EQ(settings.mayChange(peer.address), peer.mayChange) << peer.address;
    }
    const auto defaults = r2616::ServerSettings::load(dir / "missing.ini");
    EXPECT_EQ(defaults.port, 26160);
    EXPECT_EQ(defaults.bindAddress, "0.0.0.0");
    EXPECT_TRUE(defaults.allowedPeers.empty());
    EXPECT_EQ(defaults.maxConnections, 256u);
    EXPECT_EQ(defaults.frameTimeout, std::chrono::seconds(30));
    EXPECT_EQ(defaults.frameDeadline, std::chrono::seconds(300));
    EXPECT_EQ(defaults.frameMinRate, 1024u);
    EXPECT_EQ(defaults.idleTimeout, std::chrono::seconds(300));
    EXPECT_EQ(defaults.maxPeerConnections, 32u);
    EXPECT_EQ(defaults.remoteConnections(), 224u);
    // Values that would refuse everybody or never time out keep the defaults.
    std::ofstream(dir / "zero.ini")
        << "[Server]\r\nMaxConnections=0\r\nMaxPeerConnections=0\r\nFrameTimeout=0\r\nFrameDeadline=0\r\nFrameMinRate=0\r\n"
           "IdleTimeout=0\r\nPort=70000\r\n";
    // The port 70000 does not fit into 16 bits and would become 4464 if it were merely cut down;
    // the default is expected instead.
    const auto zero = r2616::ServerSettings::load(dir / "zero.ini");
    EXPECT_EQ(zero.maxConnections, 256u);
    EXPECT_EQ(zero.maxPeerConnections, 32u);
    EXPECT_EQ(zero.frameTimeout, std::chrono::seconds(30));
    EXPECT_EQ(zero.frameDeadline, std::chrono::seconds(300));
    // No least pace is taken: every frame must then be whole within the deadline.
    EXPECT_EQ(zero.frameMinRate, 0u);
    EXPECT_EQ(zero.idleTimeout, std::chrono::seconds(300));
    EXPECT_EQ(zero.port, 26160);
}

} // namespace
