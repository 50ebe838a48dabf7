/*
 * Runs a real server on a free port and talks to it through test collectors on the loopback
 * address. The fixture owns a queue in a temporary directory; tests push readings into it, start a
 * server on it and check what the collector receives. A packet stays the queue's property until
 * acknowledged, so repeated sends, replaced connections and bursts must neither lose nor double
 * it. The servers are locals of the tests and so end before the fixture's queue, to which they
 * hold a reference.
 */
#include "online/server/OnlineServer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <iterator>


#include <gtest/gtest.h>

#include "core/thread/EndPoll.h"
#include "online/config/OnlineQueueCfg.h"
#include "online/queue/OnlineQueue.h"
#include "online/tests/TestCollector.h"
#include "platform/FsPath.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

namespace {

using k6200::OnlineQueue;
using k6200::OnlineServer;
using online_test::Collector;
using online_test::Frame;

class OnlineServerTest : public testing::Test {
protected:
    OnlineServerTest()
        : queue_(pool(), platform::widePath(dir_ / "queue"))
    {
    }
    // Kept small so that a few readings go beyond one packet: the 12 readings of 10 bytes in the
    // delivery test make 120 bytes, three times optimalPacket.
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
        // The system picks a free port, so tests must ask the server for port() before connecting.
        options.port = 0;
        options.allowedPeers = allowed;
        options.bindAddress = bind;
        return std::make_unique<OnlineServer>(queue_, options);
    }
    static std::vector<uint8_t> reading(uint8_t n) { return std::vector<uint8_t>(10, n); }
    // Linux lists one directory entry per thread of the process here, so the number of entries is
    // the number of live threads.
    static size_t threadCount()
    {
        const std::filesystem::directory_iterator tasks("/proc/self/task");
        return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
    }

    // Declared before the queue, which is built on its path and must be destroyed before the
    // directory goes.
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
    // A good ping comes back unchanged but for the result in byte 18 and the checksum in byte 31.
    // The checksum is computed last, from the frame as it will be answered.
    Frame expected = ping;
    expected[18] = 0;
    expected[31] = Collector::xorOf(expected);
    EXPECT_EQ(*answer, expected);

    Frame badXor = Collector::request(0);
    // Flipping all eight bits guarantees a wrong checksum whatever the right one is: 0x5A would
    // become 0xA5.
    badXor[31] ^= 0xFF;
    answer = collector.exchange(badXor);
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)[18], 4);
    // Bytes 0 to 17 are echoed even from a damaged request, while byte 31 must be computed anew
    // and not copied from it.
    EXPECT_TRUE(std::equal(answer->begin(), answer->begin() + 18, badXor.begin()));
    EXPECT_EQ((*answer)[31], Collector::xorOf(*answer));

    answer = collector.exchange(Collector::request(0, "HELLO"));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)[18], 1);
    // The answer carries the server's own signature, not the wrong one it was sent.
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
    // Comparing with false, not negating, also fails when no answer came: an empty optional does
    // not equal false.
    ASSERT_TRUE(collector.acknowledge() == false) << "an acknowledgement before any send finds the queue empty";
    std::vector<uint8_t> received;
    bool more = true;
    while (more) {
        auto first = collector.fetch();
        auto again = collector.fetch();
        ASSERT_TRUE(first && again);
        EXPECT_EQ(*first, *again) << "a send without acknowledgement repeats the packet";
        // Only the first of the two equal fetches is kept; adding both would double the bytes
        // compared below.
        received.insert(received.end(), first->begin(), first->end());
        auto ack = collector.acknowledge();
        ASSERT_TRUE(ack);
        // The acknowledgement's answer tells whether more is waiting, and this alone ends the
        // loop.
        more = *ack;
    }
    std::vector<uint8_t> expected;
    for (uint8_t n = 0; n < 12; ++n) {
        auto r = reading(n);
        expected.insert(expected.end(), r.begin(), r.end());
    }
    // Comparing the joined bytes checks order as well as completeness: ten bytes of 0, then ten of
    // 1, up to ten of 11.
    EXPECT_EQ(received, expected);
    auto empty = collector.fetch();
    ASSERT_TRUE(empty);
    // An empty queue still gets an answer, one without content; a missing answer would have failed
    // the line before.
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
    // The first collector never acknowledged, so ending its connection must put the packet back
    // before the second is served.
    EXPECT_TRUE(first.closedByServer());
    auto again = second.fetch();
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *taken);
    EXPECT_TRUE(second.acknowledge());
}

TEST_F(OnlineServerTest, BurstOfClosedConnectionsKeepsTheNextCollectorWaitingBriefly)
{
    queue_.push(reading(7));
    // Counted before the server exists, so neither its accept thread nor a connection's thread is
    // included.
    const size_t threadsBefore = threadCount();
    auto server = serve();
    for (int i = 0; i < 400; ++i) {
        // Destroyed at the end of each pass, which leaves the server a connection whose peer has
        // gone without a request.
        Collector passing(server->port());
        ASSERT_TRUE(passing.connected());
    }
    // Started after the burst, so only the delay left over for the next collector is measured. The
    // limit of 4 s allows 10 ms for each of the 400 connections.
    const auto start = std::chrono::steady_clock::now();
    Collector collector(server->port());
    collector.limitWait(std::chrono::seconds(5));
    auto packet = collector.fetch();
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(packet);
    EXPECT_EQ(*packet, reading(7));
    // Waiting for each ended connection would take 400 times the pause at which the end of a thread
    // is looked for.
    EXPECT_LT(waited, std::chrono::seconds(4)) << "accepting waited for the ended connections";
    EXPECT_TRUE(collector.acknowledge());
    server.reset();
    EXPECT_EQ(threadCount(), threadsBefore) << "no connection's thread outlives the server";
}

TEST_F(OnlineServerTest, ReplacedCollectorsHandTheirPacketOnWithoutPause)
{
    queue_.push(reading(3));
    auto server = serve();
    std::vector<std::chrono::steady_clock::duration> handOvers;
    std::unique_ptr<Collector> previous;
    for (int i = 0; i < 40; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // Connects while the previous collector's connection is still served.
        auto collector = std::make_unique<Collector>(server->port());
        collector->limitWait(std::chrono::seconds(5));
        auto packet = collector->fetch();
        ASSERT_TRUE(packet) << "collector " << i;
        EXPECT_EQ(*packet, reading(3)) << "collector " << i << " gets the packet left unacknowledged";
        handOvers.push_back(std::chrono::steady_clock::now() - start);
        // The old collector is closed only here, after its successor has fetched; closing it
        // earlier would let its connection end by itself and there would be no replacement to
        // time.
        previous = std::move(collector);
    }
    // Waiting for a replaced connection to end costs a hand-over at least the pause at which the
    // end of a thread is looked for; a loaded machine delays some hand-overs, not most of them.
    const auto middle = handOvers.begin() + static_cast<ptrdiff_t>(handOvers.size() / 2);
    // Puts the value of rank 20 (counted from 0) of the 40 in its sorted place. At least 21
    // hand-overs must then be below the limit, so up to 19 slow ones are tolerated.
    std::nth_element(handOvers.begin(), middle, handOvers.end());
    EXPECT_LT(*middle, threadEndPollPeriod / 2) << "accepting waited for each replaced connection to end";
    // The last collector still holds the packet that 39 others left; its acknowledgement is the
    // first and removes it.
    EXPECT_TRUE(previous->acknowledge());
    auto after = previous->fetch();
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->empty()) << "the packet is delivered once";
}

TEST_F(OnlineServerTest, PeersOutsideTheAllowedListAreRefused)
{
    auto server = serve(L"10.9.9.9; 10.9.9.10", L"127.0.0.1");
    Collector stranger(server->port());
    EXPECT_TRUE(stranger.closedByServer());
    // Polled because the collector can see the connection close before the log line is there.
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
    // The first server listens on every address, which includes this one, so the same port clashes
    // although the two bind addresses differ.
    options.bindAddress = L"127.0.0.1";
    // A port another listener holds stays busy, address reuse or not.
    EXPECT_THROW(OnlineServer(queue_, options), std::runtime_error);
    // 98 is EADDRINUSE on Linux; the text is logged before the constructor throws.
    EXPECT_TRUE(log_.contains("OnlineServer::bind failed with error: 98"));
}

} // namespace
