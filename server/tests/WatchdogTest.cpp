// The engine watchdog in the test's process, with short pauses and a one-second heartbeat limit.

#include <gtest/gtest.h>

#include <csignal>

#include "platform/Process.h"
#include "server/core/ServerCore.h"
#include "server/log/ServerLog.h"
#include "server/tests/RawClient.h"
#include "server/tests/ServerFolder.h"
#include "server/tests/ServerLogLines.h"
#include "testing/WaitUntil.h"

namespace {

using namespace server_test;
using testing_support::waitUntil;

r2616::WatchdogTiming shortTiming()
{
    r2616::WatchdogTiming timing;
    timing.passPause = std::chrono::milliseconds(20);
    timing.startPause = std::chrono::milliseconds(50);
    timing.afterStartPause = std::chrono::milliseconds(50);
    timing.heartbeatTimeoutSeconds = 1;
    timing.checkPause = std::chrono::milliseconds(20);
    timing.silentStopChecks = 25;
    timing.engineStopChecks = 25;
    return timing;
}

size_t countLines(const std::string& log, const std::string& line)
{
    const auto texts = logTexts(log);
    return static_cast<size_t>(std::count(texts.begin(), texts.end(), line));
}

class Watchdog : public ::testing::Test {
protected:
    void SetUp() override
    {
        r2616::setServerLog(std::make_unique<r2616::LogFile>(false, 0, folder.path() / "R2616_Server"));
        folder.writeScript(scriptOf(L"Plant", { measurementNode(5, k6200::DataTypeWideband, 50) }));
    }
    void TearDown() override
    {
        core.reset();
        r2616::setServerLog(nullptr);
    }
    void start()
    {
        const r2616::ServerPaths paths(folder.path());
        core = std::make_unique<r2616::ServerCore>(paths, r2616::ServerSettings::load(paths.settingsFile), shortTiming());
        core->startWatchdog();
    }
    bool logged(const std::string& line) const { return hasLine(folder.logText(), line); }
    // The card count of the status reply; -1 while there is none.
    int32_t cardCount()
    {
        std::lock_guard lock(core->objectsMutex);
        if (!core->status) {
            return -1;
        }
        const auto reply = core->status->pack();
        return reply.size() >= 12 ? static_cast<int32_t>(getU32(reply, 8)) : -1;
    }

    ServerFolder folder;
    std::unique_ptr<r2616::ServerCore> core;
};

TEST_F(Watchdog, RestartsAnEngineWhoseHeartbeatStops)
{
    start();
    ASSERT_TRUE(waitUntil([&] { return cardCount() == 2; }));
    // The heartbeat's first byte stays the same: after more than one whole second the engine is
    // asked to stop, ends, and is started again.
    folder.setEngine("cards=2\nsilent=1\n");
    ASSERT_TRUE(waitUntil([&] { return logged("WD : R2600 stopped"); }));
    folder.setEngine("cards=2\n");
    ASSERT_TRUE(waitUntil([&] { return countLines(folder.logText(), "WD : R2616_MeasEngine started...") == 2; }));
    const std::string log = folder.logText();
    EXPECT_TRUE(hasInOrder(log,
        { "WD : Init", "WD : R2616_MeasEngine started...", "WD : R2616_MeasEngine not responding (2 s)?",
            "WD : Stopping R2600", "WD : R2600 stopped", "WD : R2616_MeasEngine started..." }));
    EXPECT_FALSE(hasLine(log, "WD : Terminating R2600"));
    core->stopWatchdog();
    EXPECT_TRUE(hasInOrder(folder.logText(),
        { "WD : Thread stop", "WD : Stop WD", "WD : Sending stop signal", "WD : Stopping OPC", "WD : Stopping R2600",
            "WD : Closed", "WD : Thread stopped" }));
    EXPECT_FALSE(platform::findProcessByName("R2616_MeasEngine").has_value());
    EXPECT_EQ(cardCount(), -1);
}

TEST_F(Watchdog, KillsAnEngineThatIgnoresTheStopRequest)
{
    start();
    ASSERT_TRUE(waitUntil([&] { return cardCount() == 2; }));
    const auto first = platform::findProcessByName("R2616_MeasEngine");
    ASSERT_TRUE(first.has_value());
    folder.setEngine("cards=2\nsilent=1\nstubborn=1\n");
    ASSERT_TRUE(waitUntil([&] { return logged("WD : R2600 stopped"); }));
    EXPECT_TRUE(hasInOrder(folder.logText(), { "WD : Stopping R2600", "WD : Terminating R2600", "WD : R2600 stopped" }));
    EXPECT_FALSE(platform::isRunning(*first));
    // The killed engine left its blocks behind; the next one publishes one card under the same
    // names, and the server shows the new blocks, not the old ones it had mapped.
    folder.setEngine("cards=1\n");
    ASSERT_TRUE(waitUntil([&] { return cardCount() == 1; }));
}

TEST_F(Watchdog, AdoptsARunningEngineAndReloadsAfterItEnds)
{
    const auto running = platform::spawnProgram({ (folder / "Bin" / "R2616_MeasEngine").string() });
    ASSERT_TRUE(running.has_value());
    start();
    ASSERT_TRUE(waitUntil([&] { return cardCount() == 2; }));
    EXPECT_FALSE(logged("WD : R2616_MeasEngine started..."));
    {
        std::lock_guard lock(core->objectsMutex);
        ASSERT_TRUE(core->dataServer);
        r2616::CR26DataServer::MeasMap map;
        core->dataServer->getMeasList(map);
        EXPECT_EQ(map.size(), 1u);
    }
    // An engine that ends by itself: the objects go, a new engine is started and the measurement
    // list is read again from the script as it is now.
    folder.writeScript(scriptOf(L"Plant",
        { measurementNode(5, k6200::DataTypeWideband, 50), measurementNode(6, k6200::DataTypeWideband, 60) }));
    kill(running->pid, SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return logged("WD : R2616_MeasEngine started..."); }));
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard lock(core->objectsMutex);
        r2616::CR26DataServer::MeasMap map;
        return core->dataServer && core->dataServer->getMeasList(map) && map.size() == 2;
    }));
    EXPECT_TRUE(hasInOrder(folder.logText(), { "WD : R2616_MeasEngine not running...", "WD : Running R2616_MeasEngine (" + (folder / "Bin" / "R2616_MeasEngine").string() + ") ..." }));
}

TEST_F(Watchdog, EngineThatCannotStartIsTriedAgain)
{
    std::filesystem::remove(folder / "Bin" / "R2616_MeasEngine");
    start();
    ASSERT_TRUE(waitUntil([&] { return countLines(folder.logText(), "WD : Failed to start R2616_MeasEngine? ") >= 2; }));
    EXPECT_TRUE(hasInOrder(folder.logText(),
        { "WD : Failed to start R2616_MeasEngine? ", "WD : R2616_MeasEngine not running...",
            "WD : Failed to start R2616_MeasEngine? " }));
    EXPECT_EQ(cardCount(), -1);
}

} // namespace
