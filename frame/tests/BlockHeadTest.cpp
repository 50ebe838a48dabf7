/*
 * Checks the 16-byte block head and the 24-bit sample codes against bytes worked out by hand, so
 * writing and reading are each held to the wire form and not just to each other. The tests of head
 * checking damage or extend copies of FirstGeneratedHead, which is valid as it stands. The sample
 * tests go from a value to three bytes, least significant first, and separately from bytes back to
 * a signed number. No test leaves state behind for another.
 */
#include "frame/BlockHead.h"
#include "frame/Sample24.h"
#include "frame/XorChecksum.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The head of the first block a generated stream sends: counter 0 and the four fixed status words
// 1359, 2719, 4079, 5438, written out byte by byte with the XOR worked out by hand.
constexpr std::array<uint8_t, 16> FirstGeneratedHead = {
    'O', 'r', 'v', 0x00, 0x00, 0x00, 0x00,
    0x05, 0x4F, 0x0A, 0x9F, 0x0F, 0xEF, 0x15, 0x3E,
    0x5F};

std::array<uint8_t, 3> bytesOf(double value)
{
    std::array<uint8_t, 3> bytes {};
    writeSample24(bytes.data(), scaleSample(value));
    return bytes;
}

} // namespace

TEST(BlockHead, CounterZeroHeadOfGeneratedStreamIsValid)
{
    EXPECT_EQ(checkBlockHead(FirstGeneratedHead.data()), HeadValid);
    EXPECT_TRUE(isFrameHeadValid(FirstGeneratedHead.data()));
    EXPECT_EQ(xorChecksum(FirstGeneratedHead.data(), 15), 0x5F);
}

TEST(BlockHead, WrittenHeadsAreValidAndCarryTheirFields)
{
    std::array<uint8_t, 16> head {};
    // The fill exposes a byte the writer skips: bytes 4 and 5 must come out as 0, not 0xAA.
    head.fill(0xAA);
    writeBlockHead(head.data(), 0, 0, {1359, 2719, 4079, 5438});
    EXPECT_EQ(head, FirstGeneratedHead);

    writeBlockHead(head.data(), 0xFE, 0x90, {-1, 0x7FFF, 0, -32768});
    const std::array<uint8_t, 16> expected = {
        'O', 'r', 'v', 0xFE, 0x00, 0x00, 0x90,
        0xFF, 0xFF, 0x7F, 0xFF, 0x00, 0x00, 0x80, 0x00,
        'O' ^ 'r' ^ 'v' ^ 0xFE ^ 0x90 ^ 0xFF ^ 0xFF ^ 0x7F ^ 0xFF ^ 0x80};
    EXPECT_EQ(head, expected);
    // The words are stored high byte first and read back signed, so 0xFF 0xFF gives -1 and 0x80
    // 0x00 gives -32768.
    EXPECT_EQ(blockHeadDcWord(head.data(), 0), -1);
    EXPECT_EQ(blockHeadDcWord(head.data(), 1), 0x7FFF);
    EXPECT_EQ(blockHeadDcWord(head.data(), 3), -32768);
}

TEST(BlockHead, SignatureIsCheckedBeforeChecksum)
{
    struct Case {
        size_t offset;
        uint8_t value;
        int expected;
    };
    const Case cases[] = {
        {0, 'o', HeadSignatureWrong},
        {1, 'R', HeadSignatureWrong},
        {2, 'w', HeadSignatureWrong},
        {3, 0x01, HeadChecksumWrong},  // counter changed, XOR not updated
        {6, 0x80, HeadChecksumWrong},
        {14, 0x3F, HeadChecksumWrong},
        {15, 0x5E, HeadChecksumWrong},
    };
    for (const Case& c : cases) {
        auto head = FirstGeneratedHead;
        head[c.offset] = c.value;
        EXPECT_EQ(checkBlockHead(head.data()), c.expected) << "byte " << c.offset;
    }
    // Both wrong: the signature decides.
    auto head = FirstGeneratedHead;
    // With 'X' in front a correct check byte would be 0x48; flipping 0x5F gives 0xA0, so the
    // checksum is wrong as well.
    head[0] = 'X';
    head[15] ^= 0xFF;
    EXPECT_EQ(checkBlockHead(head.data()), HeadSignatureWrong);
}

TEST(BlockHead, HeadFirstDetection)
{
    std::vector<uint8_t> samples(40, 0x11);
    auto headFirst = std::vector<uint8_t>(FirstGeneratedHead.begin(), FirstGeneratedHead.end());
    headFirst.insert(headFirst.end(), samples.begin(), samples.end());
    EXPECT_TRUE(isHeadFirstBlock(headFirst.data(), headFirst.size()));

    auto headLast = samples;
    headLast.insert(headLast.end(), FirstGeneratedHead.begin(), FirstGeneratedHead.end());
    EXPECT_FALSE(isHeadFirstBlock(headLast.data(), headLast.size()));

    // A valid head at the front is not enough: with another one at the end the block does not
    // count as head first.
    auto both = headFirst;
    both.insert(both.end(), FirstGeneratedHead.begin(), FirstGeneratedHead.end());
    EXPECT_FALSE(isHeadFirstBlock(both.data(), both.size()));

    // The buffer still begins with a whole head; only the size of 15, one byte short of a head,
    // makes the answer false.
    EXPECT_FALSE(isHeadFirstBlock(headFirst.data(), 15));
    EXPECT_FALSE(isHeadFirstBlock(nullptr, 0));
}

TEST(XorChecksum, EmptyInputsGiveZero)
{
    const uint8_t bytes[] = {0xA5, 0x0F};
    EXPECT_EQ(xorChecksum(nullptr, 5), 0);
    EXPECT_EQ(xorChecksum(bytes, 0), 0);
    EXPECT_EQ(xorChecksum(bytes, 2), 0xAA);
}

TEST(Sample24, ValueToRawTruncatesAndClampsSymmetrically)
{
    struct Case {
        double value;
        double scale;
        std::array<uint8_t, 3> bytes;
    };
    // The value is divided by the scale and cut towards zero: 10.0 at scale 2.0 gives 5, and -1.9
    // gives -1. Results are held within -8388607..8388607, so -8388608 is written as 0x800001 and
    // not 0x800000.
    const Case cases[] = {
        {0.0, 1.0, {0x00, 0x00, 0x00}},
        {1.9, 1.0, {0x01, 0x00, 0x00}},
        {-1.9, 1.0, {0xFF, 0xFF, 0xFF}},
        {256.7, 1.0, {0x00, 0x01, 0x00}},
        {10.0, 2.0, {0x05, 0x00, 0x00}},
        {8388606.9, 1.0, {0xFE, 0xFF, 0x7F}},
        {8388607.0, 1.0, {0xFF, 0xFF, 0x7F}},
        {1e12, 1.0, {0xFF, 0xFF, 0x7F}},
        {-8388607.0, 1.0, {0x01, 0x00, 0x80}},
        {-8388608.0, 1.0, {0x01, 0x00, 0x80}},
        {-1e12, 1.0, {0x01, 0x00, 0x80}},
    };
    for (const Case& c : cases) {
        uint8_t out[3] = {0xAA, 0xAA, 0xAA};
        valueToRaw24(c.value, c.scale, out);
        EXPECT_EQ(out[0], c.bytes[0]) << c.value;
        EXPECT_EQ(out[1], c.bytes[1]) << c.value;
        EXPECT_EQ(out[2], c.bytes[2]) << c.value;
    }
}

TEST(Sample24, ReadSignExtendsBit23)
{
    const uint8_t minimum[] = {0x00, 0x00, 0x80};
    const uint8_t minusOne[] = {0xFF, 0xFF, 0xFF};
    const uint8_t maximum[] = {0xFF, 0xFF, 0x7F};
    uint8_t fromNan[3] = {0xAA, 0xAA, 0xAA};
    valueToRaw24(std::nan(""), 1.0, fromNan);
    EXPECT_EQ(readSample24(fromNan), 0);
    // Reading still takes the lowest code, -8388608, which valueToRaw24 clamps away.
    EXPECT_EQ(readSample24(minimum), -8388608);
    EXPECT_EQ(readSample24(minusOne), -1);
    EXPECT_EQ(readSample24(maximum), 8388607);
}

TEST(Sample24, GeneratedSampleCodesAndTheirClamps)
{
    struct Case {
        double value;
        std::array<uint8_t, 3> bytes;
    };
    // One unit is 4194304 / 6900, about 607.87 codes, so -0.001 gives -0.6 and is cut to 0, while
    // -0.002 gives -1.2 and becomes -1. The ends are not mirror images: above 12000 the code jumps
    // to 0x7FFFFF, below -12000 it stays at -7294441.
    for (const Case& c : {
             Case { 0.0, { 0x00, 0x00, 0x00 } },
             Case { 6900.0, { 0x00, 0x00, 0x40 } },
             Case { -6900.0, { 0x00, 0x00, 0xC0 } },
             Case { 12000.0, { 0xE9, 0x4D, 0x6F } }, // 7294441 = 0x6F4DE9
             Case { 12000.5, { 0xFF, 0xFF, 0x7F } },
             Case { -12000.5, { 0x17, 0xB2, 0x90 } },
             Case { -1e9, { 0x17, 0xB2, 0x90 } },
             Case { 0.001, { 0x00, 0x00, 0x00 } }, // truncated towards zero
             Case { -0.001, { 0x00, 0x00, 0x00 } },
             Case { -0.002, { 0xFF, 0xFF, 0xFF } },
             Case { std::nan(""), { 0x00, 0x00, 0x00 } },
         }) {
        EXPECT_EQ(bytesOf(c.value), c.bytes) << c.value;
    }
}
