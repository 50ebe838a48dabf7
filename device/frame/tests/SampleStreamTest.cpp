/*
 * Feeds hand-built blocks through SampleStream to check chunk assembly, head and counter checks,
 * and the reset between transfers. The blocks are as small as the format allows with one channel,
 * 41 bytes, so offsets can be followed by hand. Each test uses the short init with speed
 * measurement off and the head at the end, so no status or trigger source is involved.
 */
#include "device/frame/SampleStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frame/BlockHead.h"

namespace {

// One channel, one frame per block: 8 samples of 3 bytes, a tacho byte, then the head.
FrameFormat tinyFormat()
{
    // The other defaults stay: channel 0 alone is on and the trailer has 16 bytes, giving 25 + 16
    // = 41.
    FrameFormat f;
    f.framesPerBlock = 1;
    return f;
}

std::vector<uint8_t> tinyBlock(uint8_t counter, uint8_t firstSample)
{
    std::vector<uint8_t> block;
    for (int i = 0; i < 8; ++i) {
        // Only the low byte is set, so the raw samples are the small positive numbers firstSample,
        // firstSample + 1 and so on.
        block.insert(block.end(), {static_cast<uint8_t>(firstSample + i), 0, 0});
    }
    block.push_back(0);
    std::vector<uint8_t> head = {'O', 'r', 'v', counter, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The checksum is computed over the 15 bytes before it, counter included, so each counter
    // value yields a valid head.
    uint8_t x = 0;
    for (uint8_t b : head) {
        x ^= b;
    }
    head.push_back(x);
    block.insert(block.end(), head.begin(), head.end());
    return block;
}

} // namespace

TEST(SampleStream, AssemblesBlocksAcrossChunkBoundaries)
{
    SampleStream stream;
    ASSERT_TRUE(stream.init(tinyFormat(), false, false));
    ASSERT_EQ(stream.blockSize(), 8 * 3 + 1 + 16u);

    std::vector<uint8_t> bytes;
    for (uint8_t k = 0; k < 3; ++k) {
        const auto block = tinyBlock(k, static_cast<uint8_t>(10 * k));
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    // A short chunk, then one that finishes the first block and holds the other two whole.
    std::vector<int> firstSamples;
    const uint8_t* chunk = bytes.data();
    uint32_t length = 7;
    EXPECT_FALSE(stream.assemble(chunk, length));
    EXPECT_EQ(length, 7u) << "a partial block keeps the chunk for the caller to move on";
    chunk += 7;
    length = static_cast<uint32_t>(bytes.size() - 7);
    // The remaining 116 bytes shrink to 82, 41 and 0 as the three blocks complete; the fourth call
    // sees an empty chunk and ends the loop. Each block is decoded before the next call overwrites
    // the buffer.
    while (stream.assemble(chunk, length)) {
        ASSERT_TRUE(stream.decodeBlock());
        // Dividing by the scale recovers the raw count, and adding 0.5 keeps a tiny rounding error
        // from truncating it to the number below.
        firstSamples.push_back(static_cast<int>(stream.decoded().samples[0][0] / stream.decoder().scale(0) + 0.5));
    }
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(firstSamples, (std::vector<int>{0, 10, 20}));

    uint32_t none = 0;
    EXPECT_FALSE(stream.assemble(chunk, none));
}

TEST(SampleStream, CounterCheckStartsAnywhereAndWraps)
{
    SampleStream stream;
    ASSERT_TRUE(stream.init(tinyFormat(), false, false));
    uint8_t expected = 0;
    bool started = false;
    auto feed = [&](uint8_t counter, bool checkCounter = true) {
        const auto block = tinyBlock(counter, 0);
        const uint8_t* chunk = block.data();
        uint32_t length = static_cast<uint32_t>(block.size());
        EXPECT_TRUE(stream.assemble(chunk, length));
        return stream.checkHead(checkCounter, expected, started);
    };
    // The first block sets the expectation to 255, which then wraps to 0 and on to 1, so counter 2
    // is one too far.
    EXPECT_EQ(feed(254), HeadValid);
    EXPECT_TRUE(started);
    EXPECT_EQ(feed(255), HeadValid);
    EXPECT_EQ(feed(0), HeadValid);
    EXPECT_EQ(feed(2), HeadCounterWrong);
    EXPECT_EQ(feed(7, false), HeadValid) << "a looping replay skips the counter";
}

TEST(SampleStream, BadHeadsAreReported)
{
    SampleStream stream;
    ASSERT_TRUE(stream.init(tinyFormat(), false, false));
    uint8_t expected = 0;
    bool started = false;

    auto block = tinyBlock(0, 0);
    // The changed letter spoils the checksum as well, so this also shows that the signature is
    // judged first.
    block[block.size() - 16] = 'o';
    const uint8_t* chunk = block.data();
    uint32_t length = static_cast<uint32_t>(block.size());
    ASSERT_TRUE(stream.assemble(chunk, length));
    EXPECT_EQ(stream.checkHead(true, expected, started), HeadSignatureWrong);
    EXPECT_FALSE(started);

    block = tinyBlock(0, 0);
    // Flipping one bit of the checksum byte leaves the signature intact.
    block.back() ^= 1;
    chunk = block.data();
    length = static_cast<uint32_t>(block.size());
    ASSERT_TRUE(stream.assemble(chunk, length));
    EXPECT_EQ(stream.checkHead(true, expected, started), HeadChecksumWrong);
}

TEST(SampleStream, ResetForTransferDropsAPartialBlock)
{
    SampleStream stream;
    ASSERT_TRUE(stream.init(tinyFormat(), false, false));
    const auto stale = tinyBlock(9, 50);
    const uint8_t* chunk = stale.data();
    uint32_t length = 10;
    EXPECT_FALSE(stream.assemble(chunk, length));
    // Without the reset the block would consist of 10 stale bytes and 31 fresh ones, and its head
    // would be in the wrong place.
    stream.resetForTransfer();

    const auto fresh = tinyBlock(0, 1);
    chunk = fresh.data();
    length = static_cast<uint32_t>(fresh.size());
    ASSERT_TRUE(stream.assemble(chunk, length));
    uint8_t expected = 0;
    bool started = false;
    EXPECT_EQ(stream.checkHead(true, expected, started), HeadValid);
    ASSERT_TRUE(stream.decodeBlock());
    EXPECT_EQ(stream.decoded().trigger[0], 0);
    EXPECT_DOUBLE_EQ(stream.decoded().samples[0][0], stream.decoder().scale(0));
}
