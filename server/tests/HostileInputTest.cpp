// Malformed and hostile peers against the command server: each is dropped or refused while the
// server goes on serving everybody else, and nothing is left behind.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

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

// Reading the directory takes a descriptor itself. It is counted in every call alike, so it
// cancels out when two counts are compared.
size_t openDescriptors()
{
    return static_cast<size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

class HostileInput : public ::testing::Test {
protected:
    // The log is set before the descriptors are counted, so that whatever it holds open belongs to
    // the starting count.
    void SetUp() override
    {
        r2616::setServerLog(std::make_unique<r2616::LogFile>(false, 0, folder.path() / "R2616_Server"));
        descriptorsBefore = openDescriptors();
    }
    // The core goes first, so that none of its connections is still at work when the log is taken
    // away. Both are gone before the folder, a member, is destroyed.
    void TearDown() override
    {
        core.reset();
        r2616::setServerLog(nullptr);
    }
    // The TCP side alone: these tests need no engine.
    void start(r2616::ServerSettings settings = {})
    {
        // Port 0 lets the system choose a free one, which core->port() then reports. Port and
        // address are set here whatever the caller passed; the other settings pass through.
        settings.port = 0;
        settings.bindAddress = "127.0.0.1";
        core = std::make_unique<r2616::ServerCore>(r2616::ServerPaths(folder.path()), settings);
        ASSERT_TRUE(core->startTcp());
        ASSERT_NE(core->port(), 0);
    }
    // A second client gets its answer.
    void expectServing()
    {
        // This takes a connection number of its own, which tests that look for numbered log lines
        // must count in.
        RawClient other(core->port());
        auto pong = other.call(0);
        ASSERT_TRUE(pong.has_value());
        EXPECT_EQ(pong->status, 0);
    }
    // Reads the log afresh on each call, so that waitUntil can poll it.
    bool logged(const std::string& line) const { return hasLine(folder.logText(), line); }
    // Clients that stay connected, each answered once.
    std::vector<std::unique_ptr<RawClient>> answeredClients(int count)
    {
        std::vector<std::unique_ptr<RawClient>> clients;
        for (int i = 0; i < count; ++i) {
            clients.push_back(std::make_unique<RawClient>(core->port()));
            // Waiting for the answer shows that the server has taken this client in before the
            // next one connects, so the places are surely occupied when the function returns.
            EXPECT_TRUE(clients.back()->call(0).has_value());
        }
        return clients;
    }

    ServerFolder folder;
    std::unique_ptr<r2616::ServerCore> core;
    size_t descriptorsBefore = 0;
};

// Sends one kind of broken frame after another, each on a new connection, and checks that its own
// log lines appear, that it is closed and that a further client is still answered. The descriptor
// count at the end shows that no socket stays open on the server's side.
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
    // Any of the first 12 bytes is part of the magic.
    wrongMagic[5] = 'x';
    std::vector<uint8_t> wrongCrc = frameOf(request(0));
    wrongCrc[16] ^= 0xFF;
    std::vector<uint8_t> huge = frameOf({});
    huge[12] = huge[13] = huge[14] = huge[15] = 0xFF;
    // The whole frame would be 20 + 4 + 40 = 64 bytes: header, command and data. Cut at 30, it
    // keeps the header and 10 bytes of payload.
    std::vector<uint8_t> cut = frameOf(request(16, std::vector<uint8_t>(40)));
    cut.resize(30);
    const Case cases[] = {
        { "wrong magic", wrongMagic, ": SQLSOCK_ERR: 4!" },
        { "wrong crc", wrongCrc, ": SQLSOCK_ERR: 3!" },
        { "4 GiB declared", huge, ": Socket Fault Err:  " + std::to_string(EMSGSIZE) },
        { "closed mid-frame", cut, ": Socket Fault Err:  0" },
        { "three bytes", frameOf({ 1, 2, 3 }), ": small datasize: 3!" },
    };
    // The idle client is connection 1. Each round uses two numbers, one for the broken client and
    // one for expectServing(), so the cases are 2, 4, 6, 8 and 10, and the reset below is 12.
    int connection = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string prefix = printfText("C%04d", connection);
        {
            RawClient client(core->port());
            ASSERT_TRUE(client.sendBytes(c.bytes));
            // A server that has part of a frame waits for the rest, so this case must end the
            // stream itself. Closing just the writing side keeps the reading side open for
            // closedByServer().
            if (c.line.find("Fault Err:  0") != std::string::npos) {
                shutdown(client.fd(), SHUT_WR);
            }
            EXPECT_TRUE(client.closedByServer());
        }
        // The lines are written by the server in its own time, possibly after the client has seen
        // the close, so they are waited for.
        EXPECT_TRUE(waitUntil([&] { return logged(prefix + c.line) && logged(prefix + ": WD close socket..."); }));
        expectServing();
        connection += 2;
    }
    // A peer that resets its connection.
    {
        RawClient client(core->port());
        // Lingering switched on with a time of 0 makes the close at the end of this block send a
        // reset instead of an orderly end.
        linger hard { 1, 0 };
        setsockopt(client.fd(), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ASSERT_TRUE(client.call(0).has_value());
    }
    EXPECT_TRUE(waitUntil([&] { return logged(printfText("C%04d: disconnected...", connection)); }));
    // Stopping must also end a connection that has never sent a byte, and must close the server's
    // sockets before they are counted.
    core->stop();
    EXPECT_TRUE(idle.closedByServer());
    EXPECT_EQ(openDescriptors(), descriptorsBefore + 1); // the idle client's own socket
}

// Runs all cases over one connection: a request that fails gets its status and no data, and the
// next one is still answered. Sizes just under a limit stand beside empty ones, such as 1023 bytes
// for command 3, whose path field takes 1024.
TEST_F(HostileInput, RequestsTooShortForTheirCommandFail)
{
    start();
    RawClient client(core->port());
    struct Case {
        int32_t command;
        size_t size;
        int32_t status;
    };
    // Each entry is command, bytes of data, expected status. Status 2 goes with data of the wrong
    // size, as command 19 shows: 0 and 200 bytes give 2, while 128 get past that check and give 6.
    // Status 1 answers -1 and 27, numbers just outside those used elsewhere in these tests.
    const Case cases[] = {
        { 3, 0, 2 }, { 3, 1023, 2 }, { 4, 10, 2 }, { 5, 1127, 2 }, { 11, 15, 2 }, { 14, 17, 2 }, { 19, 0, 2 },
        { 19, 200, 2 }, { 25, 0, 2 }, { 26, 0, 2 }, { 7, 0, 6 }, { 17, 0, 6 }, { 19, 128, 6 }, { -1, 0, 1 },
        { 27, 3, 1 },
    };
    for (const auto& c : cases) {
        // Filled with a letter, so that no zero byte ends a text early.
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
    // The byte behind the path field belongs to the file's content. It must not turn up in the
    // name.
    unterminated.push_back('!');
    auto reply = client.call(3, unterminated);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, 3);
    // The logged line is cut at 511 characters. "C0001: File :" takes 13 of them, which leaves 498
    // of the name.
    EXPECT_TRUE(logged("C0001: File :" + std::string(511 - 13, 'b')));
}

// Connects all clients before the first request, and sends all requests before the first reply is
// read, so that the 200 connections are really open together.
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
        // Four bytes of status 0, then four bytes of data with the value 2.
        EXPECT_EQ(*payload, std::vector<uint8_t>({ 0, 0, 0, 0, 2, 0, 0, 0 }));
    }
    clients.clear();
    expectServing();
    // The clients' sockets are closed above and the server's here; after both the count must be
    // back at its start, with nothing to add.
    core->stop();
    EXPECT_EQ(openDescriptors(), descriptorsBefore);
}

TEST_F(HostileInput, PeersSilentInsideAFrameAreDroppedWhileOthersAreServed)
{
    r2616::ServerSettings settings;
    settings.frameTimeout = std::chrono::milliseconds(300);
    start(settings);
    // Connection 1. It stays silent for longer than the frame time-out while the stalled ones run
    // into it, and is used again at the end.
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
    // Asked while the 20 stalled connections may still be waiting, so they must not hold up a new
    // client.
    expectServing();
    EXPECT_TRUE(stalled.front()->closedByServer());
    EXPECT_TRUE(stalled.back()->closedByServer());
    EXPECT_TRUE(waitUntil([&] {
        // The stalled clients are connections 2 to 21, behind betweenFrames.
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

// Sends a byte every 100 ms, so the 400 ms time-out of a single read never strikes and the
// deadline of the whole frame has to end the connection. This must hold wherever the trickle
// begins and however long the declared payload is.
TEST_F(HostileInput, PeersTricklingAFrameAreDroppedAtItsDeadline)
{
    using namespace std::chrono_literals;
    r2616::ServerSettings settings;
    settings.frameTimeout = 400ms;
    settings.frameDeadline = 1s;
    start(settings);
    // A byte well within each per-read time-out: the whole frame would take 12 s.
    const std::vector<uint8_t> frame = frameOf(request(0, std::vector<uint8_t>(100)));
    // A large frame gets more time only for as long as it keeps the least pace: a byte at a time
    // is far behind it.
    std::vector<uint8_t> large = frameOf({});
    large[15] = 4; // 64 MiB declared
    large.resize(large.size() + 100, 7);
    struct Trickle {
        const char* what;
        const std::vector<uint8_t>& frame;
        // How many bytes go out in one piece before the trickle starts: 0, or the 20 of the
        // header.
        ptrdiff_t atOnce;
    };
    const Trickle trickles[] = { { "from the header on", frame, 0 }, { "after the header", frame, 20 },
        { "a large frame", large, 20 } };
    for (const auto& trickle : trickles) {
        SCOPED_TRACE(trickle.what);
        RawClient client(core->port());
        // Tells the sender to stop as soon as the server has closed. Otherwise it would go on
        // until a send fails or its bytes run out.
        std::atomic<bool> closed { false };
        const auto begin = std::chrono::steady_clock::now();
        // The trickle needs its own thread, because closedByServer() below waits on the same
        // connection meanwhile.
        std::thread sender([&] {
            const auto& bytes = trickle.frame;
            bool sent = client.sendBytes({ bytes.begin(), bytes.begin() + trickle.atOnce });
            for (auto next = bytes.begin() + trickle.atOnce; sent && next != bytes.end() && !closed; ++next) {
                sent = client.sendBytes({ *next });
                std::this_thread::sleep_for(100ms);
            }
        });
        EXPECT_TRUE(client.closedByServer());
        const auto took = std::chrono::steady_clock::now() - begin;
        closed = true;
        sender.join();
        // The lower bound shows that the deadline of 1 s closed the connection, not the 400 ms of
        // one read; it leaves 100 ms for inexact timing. The upper bound lies well below the 10 s
        // or more that the bytes would need.
        EXPECT_GE(took, 900ms);
        EXPECT_LT(took, 6s) << "the frame's whole trickle takes 12 s";
    }
    EXPECT_TRUE(waitUntil([&] {
        return logged(printfText("C0001: Socket Fault Err:  %d", ETIMEDOUT))
            && logged(printfText("C0002: Socket Fault Err:  %d", ETIMEDOUT))
            && logged(printfText("C0003: Socket Fault Err:  %d", ETIMEDOUT));
    }));
    expectServing();
}

// The counterpart of the trickle: a frame that takes longer than the deadline of 2 s is accepted
// as long as its bytes keep coming faster than the least rate.
TEST_F(HostileInput, ASlowButSteadyFileTransferOutlastsTheFrameDeadline)
{
    using namespace std::chrono_literals;
    r2616::ServerSettings settings;
    settings.frameTimeout = 2s;
    settings.frameDeadline = 2s;
    settings.frameMinRate = 50; // 100 bytes each 2 s
    start(settings);
    const std::string name = "Data/slow.bin";
    // The path field is 1024 bytes of zero with the name copied to its front, so the name is
    // terminated. The file's content follows directly.
    std::vector<uint8_t> data(1024);
    std::copy(name.begin(), name.end(), data.begin());
    std::vector<uint8_t> content(12'000);
    for (size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<uint8_t>(i * 7);
    }
    data.insert(data.end(), content.begin(), content.end());
    const std::vector<uint8_t> frame = frameOf(request(3, data));
    RawClient client(core->port());
    // 200 bytes each 50 ms, forty times the least pace: the whole frame takes more than 3 s.
    for (size_t at = 0; at < frame.size(); at += 200) {
        // The frame is 20 + 4 + 1024 + 12000 = 13048 bytes, which makes 66 pieces. The last is
        // shorter, hence the min().
        const auto end = frame.begin() + static_cast<ptrdiff_t>(std::min(frame.size(), at + 200));
        ASSERT_TRUE(client.sendBytes({ frame.begin() + static_cast<ptrdiff_t>(at), end }));
        std::this_thread::sleep_for(50ms);
    }
    const auto reply = client.receivePayload();
    ASSERT_TRUE(reply.has_value());
    // Status 0 and no data.
    EXPECT_EQ(*reply, std::vector<uint8_t>({ 0, 0, 0, 0 }));
    const auto written = testing_support::readBytes(folder / name);
    // Comparing the whole file shows that the pieces were joined in order and that the path field
    // is not part of the content.
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), content);
}

TEST_F(HostileInput, AClosedConnectionGivesItsPlaceBackAtOnce)
{
    r2616::ServerSettings settings;
    settings.maxConnections = 4;
    start(settings);
    const auto idle = answeredClients(3);
    // The last place, taken by one client after another as fast as they come.
    int answered = 0;
    // Each client is destroyed at the end of its round and the next connects at once. If the
    // server gave a place back late, some of the 60 would be refused.
    for (int i = 0; i < 60; ++i) {
        RawClient client(core->port());
        answered += client.call(0).has_value() ? 1 : 0;
    }
    EXPECT_EQ(answered, 60);
    // Must be checked before the refusal below, which writes this very line.
    EXPECT_FALSE(logged("TCP : Connection of 127.0.0.1 refused, 4 open"));
    // Clients that stay keep their places.
    RawClient fourth(core->port());
    ASSERT_TRUE(fourth.call(0).has_value());
    RawClient refused(core->port());
    EXPECT_TRUE(refused.closedByServer());
    EXPECT_TRUE(waitUntil([&] { return logged("TCP : Connection of 127.0.0.1 refused, 4 open"); }));
}

TEST_F(HostileInput, ConnectionsBeyondTheCapAreRefused)
{
    r2616::ServerSettings settings;
    settings.maxConnections = 3;
    start(settings);
    auto clients = answeredClients(3);
    {
        RawClient refused(core->port());
        // The refused client does get a TCP connection; the refusal shows as the server closing it
        // without an answer.
        EXPECT_TRUE(refused.closedByServer());
    }
    EXPECT_TRUE(waitUntil([&] { return logged("TCP : Connection of 127.0.0.1 refused, 3 open"); }));
    clients.pop_back();
    // The server learns of the closed client in its own time, so new clients try until one gets
    // the place. Each failed try closes its socket again.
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
    // Replaces the log from SetUp by one with a flush interval of an hour, so that within the test
    // lines reach the file through an explicit flush rather than through time passing. It has to
    // be in place before the server starts.
    r2616::setServerLog(std::make_unique<r2616::LogFile>(
        false, 0, folder.path() / "R2616_Server", r2616::LogFile::defaultSizeLimit, std::chrono::hours(1)));
    start();
    // Reads the file itself, since what counts here is what has been written to it.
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
    // The file is read right after the reply, without waiting. The flush brings the ping's waiting
    // line along, ahead of the two of the change. 1025 is the path field of 1024 plus one byte of
    // content.
    EXPECT_TRUE(hasInOrder(inFile(), { "C0001: CMD Ping", "C0001: CMD 3 (1025)", "C0001: File written" }));
}

// Other loopback addresses than 127.0.0.1 stand in for other computers.
TEST_F(HostileInput, OtherComputersAreServedAsTheSettingsAllow)
{
    r2616::ServerSettings settings;
    settings.watchPeers = { "127.0.0.3" };
    settings.allowedPeers = { "127.0.0.4" };
    start(settings);
    {
        // The third argument is the address the client connects from. A refused connection uses up
        // no number: the watcher below is still C0001 and the allowed client C0002.
        RawClient stranger(core->port(), "127.0.0.1", "127.0.0.2");
        EXPECT_TRUE(stranger.closedByServer());
        EXPECT_TRUE(waitUntil([&] { return logged("TCP : Connection of 127.0.0.2 refused, not allowed"); }));
    }
    {
        RawClient watcher(core->port(), "127.0.0.1", "127.0.0.3");
        for (int32_t command : { 1, 2, 3, 5, 6, 9, 10, 11, 14, 24, 25 }) {
            auto reply = watcher.call(command, std::vector<uint8_t>(1200));
            ASSERT_TRUE(reply.has_value()) << command;
            // Status 2 also answers requests that are too short. The 1200 bytes are more than the
            // sizes that fail for that reason, such as 1127 for command 5, so here it means the
            // refusal.
            EXPECT_EQ(reply->status, 2) << command;
        }
        // The viewer's command and the readers stay open.
        EXPECT_EQ(watcher.call(7)->status, 6);
        EXPECT_EQ(watcher.call(16)->status, 0);
        EXPECT_TRUE(logged("C0001: CMD 10 refused for 127.0.0.3"));
        // The refused command leaves its line of refusal but none of having been carried out.
        EXPECT_FALSE(logged("C0001: Stop Meas"));
    }
    RawClient allowed(core->port(), "127.0.0.1", "127.0.0.4");
    EXPECT_EQ(allowed.call(9)->status, 0);
    EXPECT_TRUE(logged("C0002: Start Meas"));
}

TEST_F(HostileInput, StrangersHoldingConnectionsLockNobodyOut)
{
    start();
    std::vector<std::unique_ptr<RawClient>> strangers;
    for (int i = 0; i < 300; ++i) {
        strangers.push_back(std::make_unique<RawClient>(core->port(), "127.0.0.1", "127.0.0." + std::to_string(2 + i % 250)));
        // Holds even for clients that are refused: the system completes the connection before the
        // server looks at the address.
        ASSERT_TRUE(strangers.back()->connected());
    }
    RawClient local(core->port());
    auto pong = local.call(0);
    ASSERT_TRUE(pong.has_value());
    EXPECT_EQ(pong->status, 0);
    EXPECT_TRUE(strangers.front()->closedByServer());
    EXPECT_TRUE(strangers.back()->closedByServer());
    // No waiting is needed: connections are taken in the order they came, so by the time the local
    // client is answered the strangers before it have been dealt with.
    EXPECT_TRUE(logged("TCP : Connection of 127.0.0.251 refused, not allowed"));
}

TEST_F(HostileInput, EachOtherComputerHasACapAndLocalClientsKeepTheirShare)
{
    r2616::ServerSettings settings;
    settings.allowedPeers = { "127.0.0.2", "127.0.0.3" };
    settings.maxConnections = 8;
    settings.maxPeerConnections = 3; // the other computers together hold 5
    start(settings);
    struct Step {
        const char* from;
        int count;
        std::string refusal; // of the next one
    };
    // The order matters, since each step builds on the places taken before. The first address
    // reaches its own cap of 3. The second has just 2 of its own but brings the other computers to
    // 5. The local clients still find 3 places, and then all 8 are taken.
    const Step steps[] = {
        { "127.0.0.2", 3, "3 open of it" },
        { "127.0.0.3", 2, "5 open of other computers" },
        { "127.0.0.1", 3, "8 open" },
    };
    // Lives outside the loop, so that the clients of earlier steps keep their places.
    std::vector<std::unique_ptr<RawClient>> clients;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.from);
        for (int i = 0; i < step.count; ++i) {
            clients.push_back(std::make_unique<RawClient>(core->port(), "127.0.0.1", step.from));
            ASSERT_TRUE(clients.back()->call(0).has_value());
        }
        RawClient refused(core->port(), "127.0.0.1", step.from);
        EXPECT_TRUE(refused.closedByServer());
        EXPECT_TRUE(waitUntil([&] { return logged("TCP : Connection of " + std::string(step.from) + " refused, " + step.refusal); }));
    }
}

// Covers both kinds of silence: a client that never sent anything and one that was answered and
// then paused. Both are closed after 300 ms, and the server goes on taking new ones.
TEST_F(HostileInput, ConnectionsSilentBetweenRequestsAreClosedAfterTheIdleTimeOut)
{
    r2616::ServerSettings settings;
    settings.idleTimeout = std::chrono::milliseconds(300);
    start(settings);
    RawClient silent(core->port());
    RawClient paused(core->port());
    ASSERT_TRUE(paused.call(0).has_value());
    EXPECT_TRUE(silent.closedByServer());
    EXPECT_TRUE(paused.closedByServer());
    EXPECT_TRUE(waitUntil([&] { return logged("C0001: idle too long") && logged("C0002: idle too long"); }));
    expectServing();
}

} // namespace
