/*
 * Tests the viewer's client against a complete server running in a temporary folder, and against a
 * scripted peer that sends one fixed payload. The complete server covers polling, the measurement
 * list and a restart; the peer covers silence, odd reply lengths and damaged lists. The last test
 * needs no connection and feeds result records straight into a measurement. With the peer, the
 * client's connection must close first, because the peer's thread keeps receiving until then.
 */
#include "monitor/model/ViewerClient.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "monitor/model/StatusView.h"
#include "platform/WideText.h"
#include "server/core/ServerCore.h"
#include "server/log/ServerLog.h"
#include "server/protocol/ServerCommand.h"
#include "monitor/model/tests/ScriptedPeer.h"
#include "server/tests/RawClient.h"
#include "server/tests/ServerFolder.h"
#include "testing/GoldenBytes.h"
#include "testing/WaitUntil.h"

namespace monitor {
// GoogleTest finds these printers through the namespace of the row types, so they must stay in
// monitor. They make a failed comparison of rows readable.
void PrintTo(const BoardRow& row, std::ostream* out) { *out << platform::toUtf8(row.text) << " dot " << static_cast<int>(row.dot); }
void PrintTo(const LoopRelayRow& row, std::ostream* out)
{
    *out << platform::toUtf8(row.id + L"|" + row.loop + L"|" + row.relay + L"|" + row.bin + L"|" + row.reset);
}
} // namespace monitor

namespace {

using namespace server_test;
using monitor::CR2600_Client;
using monitor_test::ScriptedPeer;
using testing_support::GoldenBytes;
using testing_support::waitUntil;

// Cuts two pauses to 50 ms so that the tests need not wait for them; the other timings keep their
// defaults.
r2616::WatchdogTiming quickStart()
{
    r2616::WatchdogTiming timing;
    timing.startPause = std::chrono::milliseconds(50);
    timing.afterStartPause = std::chrono::milliseconds(50);
    return timing;
}

class ViewerAgainstServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        r2616::setServerLog(std::make_unique<r2616::LogFile>(false, 0, folder.path() / "R2616_Server"));
        folder.writeScript(scriptOf(L"Plant", { first, second }));
        settings.port = folder.port();
        settings.bindAddress = "127.0.0.1";
    }
    void TearDown() override
    {
        // The server goes first, so that anything it logs while stopping still has a log to go to.
        core.reset();
        r2616::setServerLog(nullptr);
    }
    // Can be called again for a restart on the same port, but only after core.reset(): the
    // assignment would otherwise build the new server while the old one still held the port.
    void startServer()
    {
        core = std::make_unique<r2616::ServerCore>(r2616::ServerPaths(folder.path()), settings, quickStart());
        core->start();
    }

    ServerFolder folder;
    r2616::ServerSettings settings;
    k6200::TreeNode first = measurementNode(1, k6200::DataTypeWideband, 1);
    k6200::TreeNode second = measurementNode(2, k6200::DataTypeWideband, 2);
    std::unique_ptr<r2616::ServerCore> core;
};

TEST_F(ViewerAgainstServer, PollsTheStatusAndReconnectsAfterARestart)
{
    // The constructor does not connect, so the client can exist before the server does.
    CR2600_Client client("localhost", folder.port());
    std::vector<uint8_t> reply;
    // No server: every poll fails without a connection, until the server is up.
    int32_t status = 0;
    EXPECT_EQ(client.transact(r2616::SRV_CMD_STATUS, nullptr, 0, status, reply), r2616::SQLSOCK_ERR_NOT_CONNECTED);
    EXPECT_FALSE(client.getStatus(reply));
    startServer();
    // Until the engine has published its blocks the status says "Waiting for response".
    auto engineUp = [&] { return client.getStatus(reply) && monitor::decodeStatus(reply).boards.size() == 3; };
    ASSERT_TRUE(waitUntil(engineUp));
    auto view = monitor::decodeStatus(reply);
    const std::vector<monitor::BoardRow> boards {
        { L"R2616", monitor::Dot::Green },
        { L"Card A (icp:1,3)(dc_ovr:2)(WaitingTrig)", monitor::Dot::Yellow },
        { L"Card B - not used", monitor::Dot::Grey },
    };
    EXPECT_EQ(view.boards, boards);
    EXPECT_EQ(view.multiplexer, L"Multiplexer : communicating (actual multiplex = 3)");
    ASSERT_TRUE(view.loopsAndRelays.has_value());
    const std::vector<monitor::LoopRelayRow> rows {
        { L"1", L"4.00 mA", L"energized", L"1", L"0x00AB" },
        { L"2", L"12.25 mA", L"deenergized", L"0", L"" },
        { L"3", L"", L"energized", L"1", L"" },
        { L"4", L"", L"deenergized", L"0", L"" },
        { L"5", L"", L"", L"0", L"" },
        { L"6", L"", L"", L"0", L"" },
        { L"7", L"", L"", L"0", L"" },
        { L"8", L"", L"", L"0", L"" },
    };
    EXPECT_EQ(*view.loopsAndRelays, rows);
    EXPECT_TRUE(client.isConnected());

    // The measurement list builds the viewer's measurements, by name.
    CR2600_Client::MeasMap map;
    ASSERT_TRUE(client.getMeasList(map));
    ASSERT_EQ(map.size(), 2u);
    // The map is sorted by name, and the first measurement's name sorts first.
    EXPECT_EQ(map.begin()->first, r2616::measurementName(first));
    EXPECT_EQ(map.begin()->second->node().id, 1u);

    // The server restarts: the poll on the broken connection fails, the next one connects anew.
    core.reset();
    // The client still holds the socket to the old server, so connect returns at once and the
    // exchange itself fails. That failure drops the socket, which lets a later poll reach the new
    // server.
    EXPECT_FALSE(client.getStatus(reply));
    EXPECT_FALSE(client.isConnected());
    startServer();
    ASSERT_TRUE(waitUntil(engineUp));
    EXPECT_EQ(monitor::decodeStatus(reply).boards, boards);
}

TEST(ViewerClient, SilentServerTimesOut)
{
    ScriptedPeer silent(std::nullopt);
    {
        CR2600_Client client("127.0.0.1", silent.port(), std::chrono::milliseconds(100));
        int32_t status = 0;
        std::vector<uint8_t> reply;
        // The peer accepts the connection and reads the request, so the only thing missing is the
        // reply. That is why the code is a time-out and not a missing connection.
        EXPECT_EQ(client.transact(r2616::SRV_CMD_STATUS, nullptr, 0, status, reply), r2616::SQLSOCK_ERR_TIMEOUT);
        EXPECT_FALSE(client.isConnected());
    }
}

// What a child with a hosts file that knows no names sees, as a minimal system without one does;
// 2 when the child cannot get a mount namespace of its own.
int pingInChildWithoutHostNames(const std::string& host, uint16_t port)
{
    // The work is done in a child process because the changed mounts must not reach the test
    // process. The child exits with 0 when the ping was answered and 1 when it was not.
    const pid_t child = fork();
    if (child == 0) {
        const std::string emptyHosts = "/tmp/orv_no_hosts_" + std::to_string(getpid());
        std::ofstream(emptyHosts).close();
        // Without a hosts file there is nothing to hide. Otherwise the child needs its own mount
        // namespace, which takes privileges unless it comes with a new user namespace, hence the
        // second try. The mounts are made private before the empty file is laid over the hosts
        // file, so that the change does not spread to the rest of the system.
        const bool isolated = access("/etc/hosts", F_OK) != 0
            || ((unshare(CLONE_NEWNS) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0)
                && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                && mount(emptyHosts.c_str(), "/etc/hosts", nullptr, MS_BIND, nullptr) == 0);
        // The name can go at once, since a bind mount keeps the file itself alive.
        unlink(emptyHosts.c_str());
        if (!isolated) {
            _exit(2);
        }
        CR2600_Client client(host, port, std::chrono::seconds(20));
        int32_t status = -1;
        std::vector<uint8_t> reply;
        // _exit skips the exit handlers and buffered output inherited from the test process. It
        // runs no destructors either, but the system closes the socket, which ends the peer's
        // receive loop.
        _exit(client.transact(r2616::SRV_CMD_PING, nullptr, 0, status, reply) == r2616::SQLSOCK_OK ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1. So does a status that waitpid never filled in, because
    // WIFEXITED rejects the starting value of -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ViewerClient, ReachesLocalhostOnASystemWithoutHostNames)
{
    ScriptedPeer peer(std::vector<uint8_t> { 0, 0, 0, 0 });
    // The mixed case checks that the name is compared without regard to case. The child keeps the
    // network of the test process, so it can reach the peer on the loopback address.
    const int result = pingInChildWithoutHostNames("LocalHost", peer.port());
    // Some systems forbid such namespaces, which says nothing about the client, so the test is
    // skipped there.
    if (result == 2) {
        GTEST_SKIP() << "no mount namespace for the test";
    }
    EXPECT_EQ(result, 0);
}

TEST(ViewerClient, RepliesOfEveryLength)
{
    struct Case {
        std::vector<uint8_t> payload;
        int32_t result;
        int32_t status;
        size_t dataBytes;
        bool staysConnected;
    };
    // A status of 6 is still a complete exchange and keeps the connection. Three bytes cannot hold
    // a status, so the caller sees the 2 that transact sets at its start, and the connection is
    // dropped.
    const Case cases[] = {
        { { 0, 0, 0, 0 }, r2616::SQLSOCK_OK, 0, 0, true },
        { { 6, 0, 0, 0 }, r2616::SQLSOCK_OK, 6, 0, true },
        { { 0, 0, 0, 0, 9, 9 }, r2616::SQLSOCK_OK, 0, 2, true },
        { { 0, 0, 0 }, r2616::SQLSOCK_ERR_SHORT_REPLY, 2, 0, false },
    };
    for (const auto& c : cases) {
        ScriptedPeer peer(c.payload);
        CR2600_Client client("127.0.0.1", peer.port());
        int32_t status = -1;
        std::vector<uint8_t> reply;
        EXPECT_EQ(client.transact(r2616::SRV_CMD_PING, nullptr, 0, status, reply), c.result);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(reply.size(), c.dataBytes);
        EXPECT_EQ(client.isConnected(), c.staysConnected);
    }
}

TEST(ViewerClient, MeasurementListItems)
{
    const auto record = r2616::encodeNodeRecord(measurementNode(3, k6200::DataTypeWideband, 3));
    // An item is its length and then that many bytes of the record, with the copy held to the
    // record's real size.
    auto item = [&](uint32_t length) {
        std::vector<uint8_t> bytes;
        putU32(bytes, length);
        bytes.insert(bytes.end(), record.begin(), record.begin() + std::min<size_t>(length, record.size()));
        return bytes;
    };
    auto reply = [&](uint32_t count, const std::vector<std::vector<uint8_t>>& items) {
        // The status comes first, as transact takes it off before the list is read.
        std::vector<uint8_t> payload { 0, 0, 0, 0 };
        putU32(payload, count);
        for (const auto& i : items) {
            payload.insert(payload.end(), i.begin(), i.end());
        }
        return payload;
    };
    auto cut = item(1512);
    // Of the 1516 bytes, 600 remain: the length still says 1512, but only 596 bytes of the record
    // follow.
    cut.resize(600);
    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
        bool result;
        size_t items;
    };
    const Case cases[] = {
        { "one", reply(1, { item(1512) }), true, 1 },
        { "second cut short", reply(2, { item(1512), cut }), false, 1 },
        { "another record size", reply(1, { item(1504) }), true, 0 },
        { "count beyond the data", reply(3, { item(1512) }), false, 1 },
        { "no count", { 0, 0, 0, 0, 1 }, false, 0 },
    };
    // A false result can still leave one item in the map, as those read before the damage are
    // kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPeer peer(c.payload);
        CR2600_Client client("127.0.0.1", peer.port());
        CR2600_Client::MeasMap map;
        EXPECT_EQ(client.getMeasList(map), c.result);
        EXPECT_EQ(map.size(), c.items);
    }
}

TEST(ViewerClient, ValuesOfAMeasurement)
{
    monitor::CR26ClientMeas meas(r2616::encodeNodeRecord(measurementNode(3, k6200::DataTypeWideband, 3)));
    auto give = [&](size_t dataBytes) {
        GoldenBytes record;
        // After the first four bytes comes a head of 53 + 4 + 74 = 131 bytes, with the count of 3
        // at its offset 53. The data length and the data follow.
        record.i32(131).zeros(53).i32(3).zeros(131 - 57).i32(static_cast<int32_t>(dataBytes)).zeros(dataBytes);
        return meas.setRecord(record.bytes().data(), record.bytes().size());
    };
    const uint8_t* data = nullptr;
    int32_t count = 0;
    int32_t kind = -1;
    ASSERT_TRUE(give(24));
    EXPECT_TRUE(meas.getValueArray(data, count, kind));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(kind, 0);
    ASSERT_TRUE(give(12));
    EXPECT_TRUE(meas.getValueArray(data, count, kind));
    EXPECT_EQ(kind, 1);
    ASSERT_TRUE(give(27));
    EXPECT_TRUE(meas.getFlaggedValues(data, count));
    // 27 bytes are neither 3 doubles nor 3 floats, so only the flagged form fits.
    EXPECT_FALSE(meas.getValueArray(data, count, kind));
    double value = 0;
    EXPECT_FALSE(meas.getScalar(value));
    ASSERT_TRUE(give(8));
    // A scalar is judged by its 8 bytes alone; the count of 3 in the head plays no part.
    EXPECT_TRUE(meas.getScalar(value));
    ASSERT_TRUE(give(0));
    EXPECT_FALSE(meas.getValueArray(data, count, kind));
    EXPECT_FALSE(meas.getFlaggedValues(data, count));
}

} // namespace
