/*
 * Runs OnlineQueue on small pools in a temporary folder, with packet sizes at which a few records
 * fill, spill or exhaust them. record builds numbered contents that can be recognised after the
 * trip, and the pop helper gathers the three results of one pop without acknowledging it, which is
 * left to each test. Besides the contents, the tests look at the packet files, the error text and
 * the captured log.
 */
#include "online/queue/OnlineQueue.h"

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "online/config/OnlineQueueCfg.h"
#include "platform/FsPath.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

namespace {

using k6200::OnlineQueue;
using k6200::OnlineQueueCfg;

OnlineQueueCfg poolOf(uint32_t memoryPackets, uint32_t filePackets, uint32_t optimalPacket)
{
    OnlineQueueCfg config;
    config.memoryPackets = memoryPackets;
    config.filePackets = filePackets;
    config.optimalPacket = optimalPacket;
    return config;
}

// The number stands in the first four bytes, lowest byte first, and the rest is zero: 258 gives 2,
// 1, 0, 0. size must be at least 4.
std::vector<uint8_t> record(uint32_t number, size_t size = 8)
{
    std::vector<uint8_t> bytes(size, 0);
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(number >> (8 * i));
    }
    return bytes;
}

struct Popped {
    std::vector<uint8_t> bytes;
    bool empty = false;
    bool lost = false;
};

Popped pop(OnlineQueue& queue)
{
    Popped p;
    queue.pop(p.bytes, p.empty, p.lost);
    return p;
}

// Logs the queue's detail lines too.
class OnlineQueueTest : public testing::Test {
protected:
    // The queue logs the opening of a packet at level 1, and a test looks for that line. TearDown
    // puts back the level that level_ read at construction.
    void SetUp() override { Log::setGlobalLevel(1); }
    void TearDown() override { Log::setGlobalLevel(level_); }
    std::wstring folder() const { return platform::widePath(dir_ / "queue"); }

    testing_support::TempDir dir_;
    testing_support::LogCapture log_;
    int level_ = Log::globalLevel();
};

TEST_F(OnlineQueueTest, RecordsFillPacketsThatLeaveInTheOrderTheyFilled)
{
    // Room for two 8-byte records per packet (a packet is full when it would reach 20 bytes).
    OnlineQueue queue(poolOf(2, 2, 20), folder());
    // Records 0 and 1 fill the first memory packet, 2 and 3 the second; record 4 finds no memory
    // packet free and goes to a file packet.
    for (uint32_t i = 0; i < 5; ++i) {
        queue.push(record(i));
    }
    EXPECT_TRUE(log_.contains("OnlineQueue: open"));
    Popped first = pop(queue);
    std::vector<uint8_t> expected = record(0);
    auto second = record(1);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(first.bytes, expected);
    EXPECT_FALSE(first.empty);
    EXPECT_FALSE(first.lost);
    EXPECT_TRUE(log_.contains("mem.packet.001 16 bytes")) << "the highest memory packet is used first";
    queue.acknowledge();

    Popped middle = pop(queue);
    EXPECT_EQ(middle.bytes.size(), 16u);
    queue.acknowledge();
    // The packet being filled goes when no full one waits, however little it holds.
    Popped last = pop(queue);
    EXPECT_EQ(last.bytes, record(4));
    EXPECT_TRUE(last.empty);
    queue.acknowledge();

    Popped none = pop(queue);
    EXPECT_TRUE(none.bytes.empty());
    EXPECT_TRUE(none.empty);
}

TEST_F(OnlineQueueTest, LargeRecordsGoToFilePacketsThatLiveInTheQueueFolder)
{
    OnlineQueue queue(poolOf(10, 3, 64), folder());
    // 64 is not below the optimal size of 64, so the record goes to a file although ten memory
    // packets are free.
    queue.push(record(7, 64));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "queue" / "file.packet.000"));
    // A file packet takes a record even when it is larger than its capacity.
    queue.push(record(8, 100));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "queue" / "file.packet.001"));
    EXPECT_EQ(pop(queue).bytes, record(7, 64));
    // The acknowledgement deletes the file; the pop alone leaves it in place.
    queue.acknowledge();
    EXPECT_FALSE(std::filesystem::exists(dir_ / "queue" / "file.packet.000"));
    EXPECT_EQ(pop(queue).bytes, record(8, 100));
}

TEST_F(OnlineQueueTest, FolderIsEmptiedAtStartAndRemovedAtTheEnd)
{
    std::filesystem::create_directories(dir_ / "queue");
    testing_support::writeBytes(dir_ / "queue" / "file.packet.004", { 1, 2, 3 });
    {
        OnlineQueue queue(poolOf(1, 5, 10), folder());
        EXPECT_TRUE(testing_support::entryNames(dir_ / "queue").empty());
        // 32 bytes are more than a memory packet of capacity 10 takes, so a packet file exists
        // when the queue is destroyed.
        queue.push(record(1, 32));
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "queue"));
}

TEST_F(OnlineQueueTest, ReadingsFindingNoPacketAreLostAndReported)
{
    OnlineQueue queue(poolOf(1, 1, 10), folder());
    // Record 1 takes the memory packet and record 2, with 16 bytes, the file packet. That one is
    // then past its capacity of 10, so record 3 is refused and finds no free packet.
    queue.push(record(1));
    queue.push(record(2, 16));
    queue.push(record(3));
    EXPECT_EQ(queue.errorText(), L"OnlineQueue error: full");
    EXPECT_TRUE(log_.contains("OnlineQueue error: memory lost 8 bytes - OnlineQueue error: full"));
    // The next loss is reported only once a million bytes are lost.
    queue.push(record(4, 9));
    EXPECT_FALSE(log_.contains("memory lost 9 bytes"));

    Popped first = pop(queue);
    EXPECT_EQ(first.bytes, record(1));
    EXPECT_TRUE(first.lost);
    queue.acknowledge();
    Popped second = pop(queue);
    EXPECT_EQ(second.bytes, record(2, 16));
    EXPECT_FALSE(second.lost);
}

TEST_F(OnlineQueueTest, UnacknowledgedPacketIsSentAgainFirst)
{
    OnlineQueue queue(poolOf(2, 0, 10), folder());
    queue.push(record(1));
    queue.push(record(2));
    // Both memory packets are in use and the pool has no file packets, so this record is lost and
    // raises the flag checked below.
    queue.push(record(3));
    EXPECT_EQ(pop(queue).bytes, record(1));
    // The collector went away before its acknowledgement.
    queue.returnUnacknowledged();
    Popped again = pop(queue);
    EXPECT_EQ(again.bytes, record(1));
    EXPECT_TRUE(again.lost) << "the loss reported with the packet is reported again";
    queue.acknowledge();
    EXPECT_EQ(pop(queue).bytes, record(2));
}

TEST_F(OnlineQueueTest, ReadingsPushedWhileTheCollectorPopsArriveExactlyOnce)
{
    // Packets large enough that the pool never runs out while the collector keeps up.
    OnlineQueue queue(poolOf(2, 0, 1'000'000), folder());
    // Both threads together push 4000 records of 8 bytes, 32,000 bytes in all, so no packet fills
    // up. One packet being filled and one held by the collector is the most in use at a time.
    constexpr uint32_t perThread = 2000;
    std::atomic<int> producing { 2 };
    std::vector<std::thread> producers;
    for (uint32_t t = 0; t < 2; ++t) {
        producers.emplace_back([&queue, &producing, t] {
            for (uint32_t i = 0; i < perThread; ++i) {
                queue.push(record(t * perThread + i));
            }
            --producing;
        });
    }
    std::set<uint32_t> received;
    bool lastRound = false;
    while (!lastRound) {
        // Read before the pop: once both producers have finished, the pop that follows collects
        // all that is left. Read after it, records pushed in between could be missed.
        lastRound = producing == 0;
        Popped p = pop(queue);
        EXPECT_FALSE(p.lost);
        for (size_t at = 0; at + 8 <= p.bytes.size(); at += 8) {
            uint32_t number = p.bytes[at] | p.bytes[at + 1] << 8 | p.bytes[at + 2] << 16 | p.bytes[at + 3] << 24;
            // insert gives false for a number already received, which would mean a record
            // delivered twice.
            EXPECT_TRUE(received.insert(number).second) << number;
        }
        queue.acknowledge();
    }
    for (auto& producer : producers) {
        producer.join();
    }
    EXPECT_EQ(received.size(), 2 * perThread);
}

} // namespace
