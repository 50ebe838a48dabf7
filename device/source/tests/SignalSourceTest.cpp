/*
 * Tests the ring between the reader thread and the consumer, using a source that numbers its
 * blocks. startReading makes the ring and starts the thread, which fills blocks through readBlock
 * while the test takes them with getBlock. The switches of CountingSource make the reader pause,
 * end or fail at a chosen block, so each test can bring about one state: full, lagging, waiting or
 * ended. The numbers in the blocks then show whether one was lost, repeated or out of order.
 */
#include "device/source/SignalSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <set>
#include <thread>

#include "device/source/EndOfData.h"
#include "testing/AllocationCounter.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"

namespace {

constexpr uint32_t BlockLength = 64;

// A source whose blocks carry their running number; it may end its data, fail, or hold back.
class CountingSource : public SignalSource {
public:
    // The reader thread reads these plain switches, so they must be set before startReading. The
    // default lets the data run on practically without end.
    uint32_t endAfter = UINT32_MAX;
    bool failInsteadOfEnd = false;
    bool holdBack = false;
    // Fills a block only once the consumer has taken every block before it.
    bool paced = false;
    // Atomic because the test writes or reads the counters while the reader thread runs.
    std::atomic<uint32_t> taken { 0 };
    uint32_t rtMin = 0;
    uint32_t rtMax = 0;
    std::atomic<uint32_t> produced { 0 };
    std::atomic<int> fullCalls { 0 };

    // The reader thread calls this object's overrides: it stops before they go.
    ~CountingSource() override { stopReading(); }

    bool connect() override { return true; }
    bool disconnect() override
    {
        stopReading();
        return true;
    }
    bool setSignalSettings(const SignalSettings& settings) override
    {
        pendingSettings_ = settings;
        return true;
    }
    bool setup() override { return true; }
    bool startReading(int32_t) override
    {
        // A reader still running would write into the ring while it is being replaced.
        stopReading();
        allocRing(BlockLength, 15 * BlockLength, rtMin, rtMax);
        return startReaderThread();
    }
    bool stopTransfer() override
    {
        // Sets the flags that end the hand-over and the waits in readBlock; the thread itself is
        // left to stopReading.
        running_ = false;
        stopRequested_ = true;
        return true;
    }
    bool getBlock(const uint8_t*& block, uint32_t& length) override { return getBlockFromRing(block, length); }
    // Makes the ring without starting the reader.
    void prepareRing(uint32_t blockLength, uint32_t totalBytes) { allocRing(blockLength, totalBytes, 0, 0); }
    uint32_t waiting() const { return bytesWaiting_; }

protected:
    bool readBlock(uint8_t* buffer, uint32_t length) override
    {
        // Both waits also watch running_, so that a stop can end them.
        while (holdBack && running_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        while (paced && taken < produced && running_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Tested before a block is filled, so endAfter = 5 gives blocks 0 to 4. The flag chosen
        // here is how the base class tells a normal end from a failure. produced is not reset by
        // startReading: a second pass has to set it.
        if (produced == endAfter) {
            (failInsteadOfEnd ? readError_ : endOfData_) = true;
            return false;
        }
        const uint32_t number = produced++;
        std::memset(buffer, 0, length);
        std::memcpy(buffer, &number, sizeof number);
        return true;
    }
    bool onReadingStart() override { return true; }
    bool onReadingStop() override { return true; }
    bool onInputBufferFull() override
    {
        ++fullCalls;
        return true;
    }
};

uint32_t numberOf(const uint8_t* block)
{
    uint32_t number = 0;
    std::memcpy(&number, block, sizeof number);
    return number;
}

class SourceRing : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(source.attach(&unit)); }

    // Returns when the source gives no more blocks, so the test must have set endAfter or stopped
    // the source; otherwise it would go on taking blocks.
    std::vector<uint32_t> takeAll()
    {
        std::vector<uint32_t> numbers;
        const uint8_t* block = nullptr;
        uint32_t length = 0;
        while (source.getBlock(block, length)) {
            EXPECT_EQ(length, BlockLength);
            numbers.push_back(numberOf(block));
        }
        return numbers;
    }

    // Declared before the source, so it is destroyed after it and still exists while the source's
    // destructor stops the reader.
    k6200::MeasuringUnit unit;
    CountingSource source;
};

std::vector<uint32_t> upTo(uint32_t count)
{
    std::vector<uint32_t> numbers(count);
    for (uint32_t i = 0; i < count; ++i) {
        numbers[i] = i;
    }
    return numbers;
}

} // namespace

TEST_F(SourceRing, FullAtOneBlockLessThanItHolds)
{
    ASSERT_TRUE(source.startReading(0));
    ASSERT_TRUE(testing_support::waitUntil([&] { return source.fullCalls > 0; }));
    EXPECT_EQ(source.produced, 17u) << "15 blocks' worth gives a ring of 18, full at 17";

    const uint8_t* block = nullptr;
    uint32_t length = 0;
    // 40 is more than twice the ring's 18 blocks, so the order is also checked after blocks have
    // been reused, and the reader must have resumed after being full.
    for (uint32_t i = 0; i < 40; ++i) {
        ASSERT_TRUE(source.getBlock(block, length));
        EXPECT_EQ(numberOf(block), i) << "blocks come in the order they were read";
    }
    source.stopTransfer();
    EXPECT_FALSE(source.getBlock(block, length)) << "this kind's stop ends the hand-over at once";
    source.disconnect();
    EXPECT_FALSE(source.readerActive());
}

// A consumer that keeps up is served from the front of the ring, so its pages stay untouched (the
// measuring unit's ring is 24 MB); blocks still come in order.
TEST_F(SourceRing, ConsumerThatKeepsUpUsesTheFrontOfTheRing)
{
    source.paced = true;
    source.endAfter = 40;
    ASSERT_TRUE(source.startReading(0));
    std::vector<uint32_t> numbers;
    std::set<const uint8_t*> blocks;
    const uint8_t* block = nullptr;
    uint32_t length = 0;
    while (source.getBlock(block, length)) {
        numbers.push_back(numberOf(block));
        blocks.insert(block);
        // Counted after the block has been looked at; this lets the paced reader fill the next
        // one.
        ++source.taken;
    }
    EXPECT_EQ(numbers, upTo(40));
    EXPECT_LE(blocks.size(), 3u) << "of a ring of 18 blocks";
}

TEST_F(SourceRing, DataEndingByItselfIsReportedAfterTheLastBlock)
{
    source.endAfter = 5;
    ASSERT_TRUE(source.startReading(0));
    EXPECT_EQ(takeAll(), upTo(5));
    EXPECT_TRUE(endOfData(unit.status));
    EXPECT_EQ(unit.status.errorCode(), 0);
}

TEST_F(SourceRing, ReadErrorEndsTheDataWithoutTheEndFlag)
{
    source.endAfter = 3;
    source.failInsteadOfEnd = true;
    ASSERT_TRUE(source.startReading(0));
    EXPECT_EQ(takeAll(), upTo(3));
    EXPECT_FALSE(endOfData(unit.status));
}

TEST_F(SourceRing, LaggingConsumerIsFlaggedUntilItCatchesUp)
{
    // The limits are 128 and 320 bytes. With the ring full, 17 blocks or 1088 bytes wait, and the
    // 16 left after the first getBlock are still far above both.
    source.rtMin = 2 * BlockLength;
    source.rtMax = 5 * BlockLength;
    source.endAfter = 30;
    ASSERT_TRUE(source.startReading(0));
    ASSERT_TRUE(testing_support::waitUntil([&] { return source.fullCalls > 0; }));

    const uint8_t* block = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(source.getBlock(block, length));
    EXPECT_TRUE(source.nonRealTime());
    EXPECT_TRUE(unit.status.nonRealTime());

    // The last of the 30 blocks leaves nothing waiting, which is below both limits, so the flag
    // must have gone.
    const std::vector<uint32_t> rest = takeAll();
    EXPECT_EQ(rest.size(), 29u);
    EXPECT_FALSE(source.nonRealTime());
    EXPECT_FALSE(unit.status.nonRealTime());
}

TEST_F(SourceRing, StopWakesAConsumerWaitingForData)
{
    source.holdBack = true;
    ASSERT_TRUE(source.startReading(0));
    auto consumer = std::async(std::launch::async, [&] {
        const uint8_t* block = nullptr;
        uint32_t length = 0;
        return source.getBlock(block, length);
    });
    // The consumer may already be waiting or may not have called getBlock yet; in both cases it
    // must get false, as no block was ever filled.
    source.disconnect();
    ASSERT_EQ(consumer.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_FALSE(consumer.get());
}

// The bytes waiting count as blocks come in, also before the consumer takes its first one.
TEST_F(SourceRing, WaitingBytesCountFromTheFirstBlockIn)
{
    source.endAfter = 3;
    ASSERT_TRUE(source.startReading(0));
    // The reader ends after three blocks, so the count stands still at 192 bytes until the
    // consumer takes one, which leaves 128.
    ASSERT_TRUE(testing_support::waitUntil([&] { return source.waiting() == 3 * BlockLength; }));
    const uint8_t* block = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(source.getBlock(block, length));
    EXPECT_EQ(source.waiting(), 2 * BlockLength);
}

TEST_F(SourceRing, SameGeometryKeepsTheRingAndItsContents)
{
    source.endAfter = 2;
    ASSERT_TRUE(source.startReading(0));
    const uint8_t* first = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(source.getBlock(first, length));
    takeAll();

    // The second pass ends at once: its ring is the same one, still holding the first pass's data.
    source.produced = 2;
    // With produced already at endAfter, readBlock writes nothing in this pass, so the old block 0
    // is not overwritten.
    ASSERT_TRUE(source.startReading(0));
    EXPECT_TRUE(takeAll().empty());
    EXPECT_EQ(numberOf(first), 0u) << "the block handed out before is still there";
}

TEST_F(SourceRing, NoDumpUnlessAsked)
{
    testing_support::TempDir folder;
    source.setRawDump(false, folder.path());
    source.endAfter = 2;
    ASSERT_TRUE(source.startReading(0));
    takeAll();
    EXPECT_TRUE(source.dumpPath().empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    source.setRawDump(true, folder.path());
    // Without this the second pass would end at once, with no block to dump.
    source.produced = 0;
    ASSERT_TRUE(source.startReading(0));
    takeAll();
    // Asserted, because file_size would throw on an empty path.
    ASSERT_FALSE(source.dumpPath().empty());
    EXPECT_EQ(std::filesystem::file_size(source.dumpPath()), 2 * BlockLength);
}

// The ring is one piece of memory: setting up a ring of hundreds of blocks, as the measuring unit's
// is, costs no more allocations than one of a few blocks.
TEST_F(SourceRing, RingIsOneAllocationWhateverItsBlockCount)
{
    int small = 0;
    {
        testing_support::AllocationCounter allocations;
        // A ring for two blocks gives the count to compare with; the inner scope ends this counter
        // before the next begins.
        source.prepareRing(BlockLength, 2 * BlockLength);
        small = allocations.count();
    }
    testing_support::AllocationCounter allocations;
    // 25000000 / 31744 is nearly 788 blocks, so one allocation per block would show at once.
    source.prepareRing(31744, 25000000);
    EXPECT_EQ(allocations.count(), small);
}
