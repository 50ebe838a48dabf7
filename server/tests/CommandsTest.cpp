// Commands whose effect reaches beyond the server folder, run in the test's process with
// harmless stand-ins: reboot and power-off commands, programs of the "Bin" folder, the regulator
// reset, the engine start and stop, and the time-set confirmation.

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/Process.h"
#include "platform/SharedMemoryBlock.h"
#include "server/core/ServerCore.h"
#include "server/engine/EngineStatus.h"
#include "server/log/ServerLog.h"
#include "server/tests/RawClient.h"
#include "server/tests/ServerFolder.h"
#include "server/tests/ServerLogLines.h"
#include "testing/WaitUntil.h"

namespace {

using namespace server_test;
using testing_support::waitUntil;

// Lays out the fixed record: path at 0, parameters at 1024, wait at 1124 with the low byte first,
// so 60000 becomes 60 EA 00 00 in hex. The vector starts zeroed, which ends both texts; a path
// must stay below 1024 characters and parameters below 100, or they run into the next field.
std::vector<uint8_t> execRequest(const std::string& file, const std::string& parameters, int32_t waitMs)
{
    std::vector<uint8_t> request(1128);
    std::copy(file.begin(), file.end(), request.begin());
    std::copy(parameters.begin(), parameters.end(), request.begin() + 1024);
    for (int i = 0; i < 4; ++i) {
        request[1124 + i] = static_cast<uint8_t>(static_cast<uint32_t>(waitMs) >> (8 * i));
    }
    return request;
}

class Commands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the core exists, so that lines written during its start reach this
        // folder's file.
        r2616::setServerLog(std::make_unique<r2616::LogFile>(false, 0, folder.path() / "R2616_Server"));
        std::filesystem::copy_file("/bin/touch", folder / "Bin" / "touch");
        std::filesystem::copy_file("/bin/sleep", folder / "Bin" / "sleep");
        r2616::ServerSettings settings;
        // Port 0 lets the system choose a free one; the client asks the core for it after
        // startTcp.
        settings.port = 0;
        settings.bindAddress = "127.0.0.1";
        settings.rebootCommand = { "/bin/true" };
        settings.powerOffCommand = { "/bin/true" };
        r2616::WatchdogTiming timing;
        timing.startPause = std::chrono::milliseconds(10);
        timing.afterStartPause = std::chrono::milliseconds(10);
        core = std::make_unique<r2616::ServerCore>(r2616::ServerPaths(folder.path()), settings, timing);
        // The flag is atomic because the callback may run on a server thread while the test polls
        // it. It captures the fixture, so the core must go before the fixture does.
        core->setEndRequest([this] { ended = true; });
        ASSERT_TRUE(core->startTcp());
        client = std::make_unique<RawClient>(core->port());
    }
    // Reverse order of SetUp: the log goes last because the core may still write lines while it
    // shuts down.
    void TearDown() override
    {
        client.reset();
        core.reset();
        r2616::setServerLog(nullptr);
    }
    bool logged(const std::string& line) const { return hasLine(folder.logText(), line); }

    ServerFolder folder;
    std::unique_ptr<r2616::ServerCore> core;
    std::unique_ptr<RawClient> client;
    std::atomic<bool> ended { false };
};

TEST_F(Commands, RebootAndPowerOffAnswerFirstThenEndTheServer)
{
    for (int32_t command : { 1, 2 }) {
        ended = false;
        // The server closes the connection after these commands, so each round needs its own. The
        // fixture's client is the first connection, which makes these two C0002 and C0003 in the
        // log.
        RawClient other(core->port());
        auto reply = other.call(command);
        // Taken at once, because the flush below may change errno.
        const int callError = errno;
        r2616::flushServerLog();
        ASSERT_TRUE(reply.has_value()) << "command " << command << ", connected " << other.connected() << ", "
                                       << std::strerror(callError) << ", server log:\n" << folder.logText();
        EXPECT_EQ(reply->status, 0);
        // The reply comes before the end request, so the flag may still be unset at this point and
        // has to be waited for.
        EXPECT_TRUE(waitUntil([&] { return ended.load(); }));
        EXPECT_TRUE(other.closedByServer());
    }
    EXPECT_TRUE(logged("C0002: CMD Reboot"));
    EXPECT_TRUE(logged("C0003: CMD Shutdown"));
}

TEST_F(Commands, StartsProgramsOfTheBinFolderOnly)
{
    auto done = client->call(5, execRequest("Bin/touch", (folder / "Data" / "made.txt").string(), 60000));
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(done->status, 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "Data" / "made.txt"));

    // The program would run for 60 seconds but is given 50 ms, so the reply is
    // SRV_ERR_EXEC_TIMEOUT.
    auto slow = client->call(5, execRequest("Bin/sleep", "60", 50));
    ASSERT_TRUE(slow.has_value());
    EXPECT_EQ(slow->status, 5);

    // An absolute path, a bare name, a path with a parent step, a missing file and the folder
    // itself must all fail with SRV_ERR_FAILED. They share one target file, so its absence
    // afterwards shows that none of them ran touch on it.
    for (const std::string& program : { std::string("/bin/touch"), std::string("touch"), std::string("Bin/../Bin/touch"),
             std::string("Bin/missing"), std::string("Bin") }) {
        auto refused = client->call(5, execRequest(program, (folder / "Data" / "refused.txt").string(), 60000));
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->status, 2) << program;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "Data" / "refused.txt"));
    EXPECT_TRUE(logged("C0001: Program refused - /bin/touch"));
}

TEST_F(Commands, EngineControlAndRegulatorReset)
{
    auto start = client->call(9);
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(start->status, 0);
    // The reset must meet a running engine, or the stop and close lines expected below would have
    // nothing to report.
    ASSERT_TRUE(waitUntil([&] { return logged("WD : R2616_MeasEngine started..."); }));
    auto reset = client->call(24);
    ASSERT_TRUE(reset.has_value());
    EXPECT_EQ(reset->status, 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder / "Regulator"));
    EXPECT_TRUE(hasInOrder(folder.logText(),
        { "C0001: CMD Reset regulator", "WD : Thread stop", "WD : Closed", "WD : Thread stopped", "WD : Thread start" }));
    auto stop = client->call(10);
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->status, 0);
    // Checked without waiting: the process must already be gone when the reply to the stop
    // arrives.
    EXPECT_FALSE(platform::findProcessByName("R2616_MeasEngine").has_value());
}

// The reply is an int32, low byte first. It is 1 while the shared block does not exist, 0 once the
// block holds 5, and 1 again when the block holds 0, so the server must read the value anew for
// each request.
TEST_F(Commands, TimeSetConfirmation)
{
    EXPECT_EQ(client->call(13)->data, std::vector<uint8_t>({ 1, 0, 0, 0 }));
    platform::SharedMemoryBlock block(r2616::timeSetConfirmBlockId);
    ASSERT_TRUE(block.create(4));
    ASSERT_TRUE(block.writeInt(5));
    EXPECT_EQ(client->call(13)->data, std::vector<uint8_t>({ 0, 0, 0, 0 }));
    ASSERT_TRUE(block.writeInt(0));
    EXPECT_EQ(client->call(13)->data, std::vector<uint8_t>({ 1, 0, 0, 0 }));
    block.reset();
}

} // namespace
