#include "online/server/OnlineServer.h"

#include <array>
#include <cstring>
#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include "online/config/OnlineQueueCfg.h"
#include "online/queue/OnlineQueue.h"
#include "platform/FsPath.h"
#include "testing/GoldenBytes.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

namespace {

using k6200::OnlineQueue;
using k6200::OnlineServer;
using testing_support::GoldenBytes;

using Frame = std::array<uint8_t, 32>;

// The data collector: frames built here from the protocol's layout, not by the server's code.
class Collector {
public:
    explicit Collector(uint16_t port)
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Collector() { ::close(socket_); }

    bool connected() const { return connected_; }

    static Frame request(uint8_t command, const char* signature = "MIREL")
    {
        Frame frame {};
        std::memcpy(frame.data(), signature, 5);
        frame[5] = command;
        for (uint8_t i = 6; i < 18; ++i) {
            frame[i] = static_cast<uint8_t>(0xA0 + i);
        }
        frame[18] = 0x77;
        frame[31] = xorOf(frame);
        return frame;
    }
    static uint8_t xorOf(const Frame& frame)
    {
        uint8_t x = 0;
        for (size_t i = 0; i < 31; ++i) {
            x ^= frame[i];
        }
        return x;
    }
    static int32_t int32At(const Frame& frame, size_t at)
    {
        int32_t value = 0;
        std::memcpy(&value, frame.data() + at, 4);
        return value;
    }

    // The answer, or nothing when the server closed the connection.
    std::optional<Frame> exchange(const Frame& request)
    {
        if (::send(socket_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
            return std::nullopt;
        }
        Frame answer {};
        if (!receive(answer.data(), answer.size())) {
            return std::nullopt;
        }
        return answer;
    }
    bool receive(uint8_t* bytes, size_t count)
    {
        size_t done = 0;
        while (done < count) {
            ssize_t n = recv(socket_, bytes + done, count - done, 0);
            if (n <= 0) {
                return false;
            }
            done += static_cast<size_t>(n);
        }
        return true;
    }
    // One send: the packet after checking its size and CRC-32.
    std::optional<std::vector<uint8_t>> fetch(bool* lost = nullptr)
    {
        auto answer = exchange(request(1));
        if (!answer || (*answer)[18] != 0 || (*answer)[31] != xorOf(*answer)) {
            return std::nullopt;
        }
        std::vector<uint8_t> packet(static_cast<size_t>(int32At(*answer, 19)));
        if (!packet.empty() && !receive(packet.data(), packet.size())) {
            return std::nullopt;
        }
        uint32_t crc = packet.empty() ? 0 : static_cast<uint32_t>(crc32(0L, packet.data(), static_cast<uInt>(packet.size())));
        EXPECT_EQ(static_cast<uint32_t>(int32At(*answer, 23)), crc);
        if (lost != nullptr) {
            *lost = int32At(*answer, 27) == 1;
        }
        return packet;
    }
    // The acknowledgement: true while the queue holds more.
    std::optional<bool> acknowledge()
    {
        auto answer = exchange(request(2));
        if (!answer) {
            return std::nullopt;
        }
        return int32At(*answer, 19) == 1;
    }
    // Whether the server has ended the connection.
    bool closedByServer()
    {
        uint8_t byte = 0;
        return recv(socket_, &byte, 1, 0) == 0;
    }

private:
    int socket_ = -1;
    bool connected_ = false;
};

class OnlineServerTest : public testing::Test {
protected:
    OnlineServerTest()
        : queue_(pool(), platform::widePath(dir_ / "queue"))
    {
    }
    static k6200::OnlineQueueCfg pool()
    {
        k6200::OnlineQueueCfg config;
        config.memoryPackets = 10;
        config.filePackets = 2;
        config.optimalPacket = 40;
        return config;
    }
    std::unique_ptr<OnlineServer> serve(const std::wstring& allowed = L"", const std::wstring& bind = L"")
    {
        k6200::OnlineServerOptions options;
        options.port = 0;
        options.allowedPeers = allowed;
        options.bindAddress = bind;
        return std::make_unique<OnlineServer>(queue_, options);
    }
    static std::vector<uint8_t> reading(uint8_t n) { return std::vector<uint8_t>(10, n); }

    testing_support::TempDir dir_;
    testing_support::LogCapture log_;
    OnlineQueue queue_;
};

TEST_F(OnlineServerTest, PingIsEchoedAndBadFramesAreAnsweredWithTheirError)
{
    auto server = serve();
    Collector collector(server->port());
    ASSERT_TRUE(collector.connected());

    Frame ping = Collector::request(0);
    auto answer = collector.exchange(ping);
    ASSERT_TRUE(answer);
    Frame expected = ping;
    expected[18] = 0;
    expected[31] = Collector::xorOf(expected);
    EXPECT_EQ(*answer, expected);

    Frame badXor = Collector::request(0);
    badXor[31] ^= 0xFF;
    answer = collector.exchange(badXor);
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)[18], 4);
    EXPECT_TRUE(std::equal(answer->begin(), answer->begin() + 18, badXor.begin()));
    EXPECT_EQ((*answer)[31], Collector::xorOf(*answer));

    answer = collector.exchange(Collector::request(0, "HELLO"));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)[18], 1);
    EXPECT_EQ(std::string(answer->begin(), answer->begin() + 5), "MIREL");

    answer = collector.exchange(Collector::request(9));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)[18], 2);
    EXPECT_TRUE(log_.contains("OnlineServer Received: unknown command"));

    answer = collector.exchange(ping);
    EXPECT_TRUE(answer) << "the connection stays open after errors";
}

TEST_F(OnlineServerTest, SendAndAcknowledgeDeliverEveryReadingOnce)
{
    for (uint8_t n = 0; n < 12; ++n) {
        queue_.push(reading(n));
    }
    auto server = serve();
    Collector collector(server->port());
    ASSERT_TRUE(collector.acknowledge() == false) << "an acknowledgement before any send finds the queue empty";
    std::vector<uint8_t> received;
    bool more = true;
    while (more) {
        auto first = collector.fetch();
        auto again = collector.fetch();
        ASSERT_TRUE(first && again);
        EXPECT_EQ(*first, *again) << "a send without acknowledgement repeats the packet";
        received.insert(received.end(), first->begin(), first->end());
        auto ack = collector.acknowledge();
        ASSERT_TRUE(ack);
        more = *ack;
    }
    std::vector<uint8_t> expected;
    for (uint8_t n = 0; n < 12; ++n) {
        auto r = reading(n);
        expected.insert(expected.end(), r.begin(), r.end());
    }
    EXPECT_EQ(received, expected);
    auto empty = collector.fetch();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST_F(OnlineServerTest, SecondCollectorReplacesTheFirstAndGetsItsUnacknowledgedPacket)
{
    queue_.push(reading(1));
    queue_.push(reading(2));
    auto server = serve();
    Collector first(server->port());
    auto taken = first.fetch();
    ASSERT_TRUE(taken);

    Collector second(server->port());
    EXPECT_TRUE(first.closedByServer());
    auto again = second.fetch();
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *taken);
    EXPECT_TRUE(second.acknowledge());
}

TEST_F(OnlineServerTest, PeersOutsideTheAllowedListAreRefused)
{
    auto server = serve(L"10.9.9.9; 10.9.9.10", L"127.0.0.1");
    Collector stranger(server->port());
    EXPECT_TRUE(stranger.closedByServer());
    EXPECT_TRUE(testing_support::waitUntil([&] { return log_.contains("OnlineServer refused 127.0.0.1"); }));
    server.reset();

    auto open = serve(L"127.0.0.1");
    Collector local(open->port());
    EXPECT_TRUE(local.exchange(Collector::request(0)));
    EXPECT_TRUE(log_.contains("OnlineServer accepted 127.0.0.1"));
}

TEST_F(OnlineServerTest, BusyPortFailsWithTheBindError)
{
    auto server = serve();
    k6200::OnlineServerOptions options;
    options.port = server->port();
    options.bindAddress = L"127.0.0.1";
    // A port another listener holds stays busy, address reuse or not.
    EXPECT_THROW(OnlineServer(queue_, options), std::runtime_error);
    EXPECT_TRUE(log_.contains("OnlineServer::bind failed with error: 98"));
}

} // namespace
