// Malformed and hostile peers against the command server: each is dropped or refused while the
// server goes on serving everybody else, and nothing is left behind.

#include <gtest/gtest.h>

#include <filesystem>

#include <ifaddrs.h>
#include <netinet/in.h>

#include "server/core/ServerCore.h"
#include "server/log/ServerLog.h"
#include "server/tests/RawClient.h"
#include "server/tests/ServerFolder.h"
#include "server/tests/ServerLogLines.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

namespace {

using namespace server_test;
using testing_support::waitUntil;

size_t openDescriptors()
{
    return static_cast<size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

// The first IPv4 address of this machine that is not loopback, or empty.
std::string outsideAddress()
{
    ifaddrs* list = nullptr;
    std::string found;
    if (getifaddrs(&list) != 0) {
        return found;
    }
    for (ifaddrs* entry = list; entry != nullptr && found.empty(); entry = entry->ifa_next) {
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET) {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
            if (std::string(text).rfind("127.", 0) != 0) {
                found = text;
            }
        }
    }
    freeifaddrs(list);
    return found;
}

class HostileInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        r2616::setServerLog(std::make_unique<r2616::LogFile>(false, 0, folder.path() / "R2616_Server"));
        descriptorsBefore = openDescriptors();
    }
    void TearDown() override
    {
        core.reset();
        r2616::setServerLog(nullptr);
    }
    // The TCP side alone: these tests need no engine.
    void start(r2616::ServerSettings settings = {})
    {
        settings.port = 0;
        settings.bindAddress = bindAddress;
        core = std::make_unique<r2616::ServerCore>(r2616::ServerPaths(folder.path()), settings);
        ASSERT_TRUE(core->startTcp());
        ASSERT_NE(core->port(), 0);
    }
    // A second client gets its answer.
    void expectServing()
    {
        RawClient other(core->port());
        auto pong = other.call(0);
        ASSERT_TRUE(pong.has_value());
        EXPECT_EQ(pong->status, 0);
    }
    bool logged(const std::string& line) const { return hasLine(folder.logText(), line); }

    ServerFolder folder;
    std::string bindAddress = "127.0.0.1";
    std::unique_ptr<r2616::ServerCore> core;
    size_t descriptorsBefore = 0;
};

TEST_F(HostileInput, BrokenFramesEndOnlyTheirConnection)
{
    start();
    RawClient idle(core->port()); // sends nothing, the whole test long
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string line;
    };
    std::vector<uint8_t> wrongMagic = frameOf(request(0));
    wrongMagic[5] = 'x';
    std::vector<uint8_t> wrongCrc = frameOf(request(0));
    wrongCrc[16] ^= 0xFF;
    std::vector<uint8_t> huge = frameOf({});
    huge[12] = huge[13] = huge[14] = huge[15] = 0xFF;
    std::vector<uint8_t> cut = frameOf(request(16, std::vector<uint8_t>(40)));
    cut.resize(30);
    const Case cases[] = {
        { "wrong magic", wrongMagic, ": SQLSOCK_ERR: 4!" },
        { "wrong crc", wrongCrc, ": SQLSOCK_ERR: 3!" },
        { "4 GiB declared", huge, ": Socket Fault Err:  " + std::to_string(EMSGSIZE) },
        { "closed mid-frame", cut, ": Socket Fault Err:  0" },
        { "three bytes", frameOf({ 1, 2, 3 }), ": small datasize: 3!" },
    };
    int connection = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string prefix = printfText("C%04d", connection);
        {
            RawClient client(core->port());
            ASSERT_TRUE(client.sendBytes(c.bytes));
            if (c.line.find("Fault Err:  0") != std::string::npos) {
                shutdown(client.fd(), SHUT_WR);
            }
            EXPECT_TRUE(client.closedByServer());
        }
        EXPECT_TRUE(waitUntil([&] { return logged(prefix + c.line) && logged(prefix + ": WD close socket..."); }));
        expectServing();
        connection += 2;
    }
    // A peer that resets its connection.
    {
        RawClient client(core->port());
        linger hard { 1, 0 };
        setsockopt(client.fd(), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ASSERT_TRUE(client.call(0).has_value());
    }
    EXPECT_TRUE(waitUntil([&] { return logged(printfText("C%04d: disconnected...", connection)); }));
    core->stop();
    EXPECT_TRUE(idle.closedByServer());
    EXPECT_EQ(openDescriptors(), descriptorsBefore + 1); // the idle client's own socket
}

TEST_F(HostileInput, RequestsTooShortForTheirCommandFail)
{
    start();
    RawClient client(core->port());
    struct Case {
        int32_t command;
        size_t size;
        int32_t status;
    };
    const Case cases[] = {
        { 3, 0, 2 }, { 3, 1023, 2 }, { 4, 10, 2 }, { 5, 1127, 2 }, { 11, 15, 2 }, { 14, 17, 2 }, { 19, 0, 2 },
        { 19, 200, 2 }, { 25, 0, 2 }, { 26, 0, 2 }, { 7, 0, 6 }, { 17, 0, 6 }, { 19, 128, 6 }, { -1, 0, 1 },
        { 27, 3, 1 },
    };
    for (const auto& c : cases) {
        auto reply = client.call(c.command, std::vector<uint8_t>(c.size, 'a'));
        ASSERT_TRUE(reply.has_value()) << c.command;
        EXPECT_EQ(reply->status, c.status) << c.command << " with " << c.size;
        EXPECT_TRUE(reply->data.empty());
    }
    EXPECT_TRUE(logged("C0001: CMD Recv File - ERR request size - 10"));
    EXPECT_TRUE(logged("C0001: CMD Delete file - empty data"));
    // A path field without its terminator is read within its bounds: 1024 characters, a name too
    // long to create.
    std::vector<uint8_t> unterminated(1024, 'b');
    unterminated.push_back('!');
    auto reply = client.call(3, unterminated);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, 3);
    EXPECT_TRUE(logged("C0001: File :" + std::string(511 - 13, 'b')));
}

TEST_F(HostileInput, TwoHundredConnectionsAtOnce)
{
    start();
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 200; ++i) {
        clients.push_back(std::make_unique<RawClient>(core->port()));
        ASSERT_TRUE(clients.back()->connected());
    }
    for (auto& client : clients) {
        ASSERT_TRUE(client->sendBytes(frameOf(request(16))));
    }
    for (auto& client : clients) {
        auto payload = client->receivePayload();
        ASSERT_TRUE(payload.has_value());
        EXPECT_EQ(*payload, std::vector<uint8_t>({ 0, 0, 0, 0, 2, 0, 0, 0 }));
    }
    clients.clear();
    expectServing();
    core->stop();
    EXPECT_EQ(openDescriptors(), descriptorsBefore);
}

TEST_F(HostileInput, PeersSilentInsideAFrameAreDroppedWhileOthersAreServed)
{
    r2616::ServerSettings settings;
    settings.frameTimeout = std::chrono::milliseconds(300);
    start(settings);
    RawClient betweenFrames(core->port());
    ASSERT_TRUE(betweenFrames.call(0).has_value());
    std::vector<uint8_t> huge = frameOf({});
    huge[15] = 4; // 64 MiB declared
    huge.push_back(7); // and one byte of it sent
    std::vector<std::unique_ptr<RawClient>> stalled;
    for (int i = 0; i < 20; ++i) {
        stalled.push_back(std::make_unique<RawClient>(core->port()));
        ASSERT_TRUE(stalled.back()->sendBytes(huge));
    }
    expectServing();
    EXPECT_TRUE(stalled.front()->closedByServer());
    EXPECT_TRUE(stalled.back()->closedByServer());
    EXPECT_TRUE(waitUntil([&] {
        for (int n = 2; n <= 21; ++n) {
            if (!logged(printfText("C%04d: Socket Fault Err:  %d", n, ETIMEDOUT))) {
                return false;
            }
        }
        return true;
    }));
    // Silence between requests is no fault.
    auto pong = betweenFrames.call(0);
    ASSERT_TRUE(pong.has_value());
    EXPECT_EQ(pong->status, 0);
}

TEST_F(HostileInput, ConnectionsBeyondTheCapAreRefused)
{
    r2616::ServerSettings settings;
    settings.maxConnections = 3;
    start(settings);
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<RawClient>(core->port()));
        ASSERT_TRUE(clients.back()->call(0).has_value());
    }
    {
        RawClient refused(core->port());
        EXPECT_TRUE(refused.closedByServer());
    }
    EXPECT_TRUE(waitUntil([&] { return logged("TCP : Connection of 127.0.0.1 refused, 3 open"); }));
    clients.pop_back();
    EXPECT_TRUE(waitUntil([&] {
        RawClient next(core->port());
        return next.call(0).has_value();
    }));
    for (auto& client : clients) {
        EXPECT_TRUE(client->call(0).has_value());
    }
}

TEST_F(HostileInput, LinesOfAChangeAreInTheLogFileBeforeItsReply)
{
    r2616::setServerLog(std::make_unique<r2616::LogFile>(
        false, 0, folder.path() / "R2616_Server", r2616::LogFile::defaultSizeLimit, std::chrono::hours(1)));
    start();
    auto inFile = [&] {
        const auto bytes = testing_support::readBytes(folder / "R2616_Server.log");
        return std::string(bytes.begin(), bytes.end());
    };
    RawClient client(core->port());
    ASSERT_TRUE(client.call(0).has_value());
    // A ping changes nothing: its lines wait for the next flush.
    EXPECT_FALSE(hasLine(inFile(), "C0001: CMD Ping"));
    std::vector<uint8_t> send(1024);
    const std::string name = "Data/sent.bin";
    std::copy(name.begin(), name.end(), send.begin());
    send.push_back(1);
    auto sent = client.call(3, send);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->status, 0);
    EXPECT_TRUE(hasInOrder(inFile(), { "C0001: CMD Ping", "C0001: CMD 3 (1025)", "C0001: File written" }));
}

TEST_F(HostileInput, OnlyLoopbackAndAllowedPeersMayChangeTheInstallation)
{
    bindAddress = outsideAddress();
    if (bindAddress.empty()) {
        GTEST_SKIP() << "this machine has no address besides loopback";
    }
    start();
    {
        RawClient client(core->port(), bindAddress);
        for (int32_t command : { 1, 2, 3, 5, 6, 9, 10, 11, 14, 24, 25 }) {
            auto reply = client.call(command, std::vector<uint8_t>(1200));
            ASSERT_TRUE(reply.has_value()) << command;
            EXPECT_EQ(reply->status, 2) << command;
        }
        // The viewer's command and the readers stay open.
        EXPECT_EQ(client.call(7)->status, 6);
        EXPECT_EQ(client.call(16)->status, 0);
        EXPECT_TRUE(logged("C0001: CMD 10 refused for " + bindAddress));
        EXPECT_FALSE(logged("C0001: Stop Meas"));
    }
    core->stop();
    r2616::ServerSettings allowed;
    allowed.allowedPeers = { bindAddress };
    start(allowed);
    RawClient client(core->port(), bindAddress);
    EXPECT_EQ(client.call(9)->status, 0);
    EXPECT_TRUE(logged("C0001: Start Meas"));
}

} // namespace
