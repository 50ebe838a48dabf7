/*
 * Pins the bytes made from sample values and the 16-byte trailer that numbers the blocks, both
 * against literal bytes.
 */
#include "device/source/GeneratedBlock.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// Scales the value to an integer code and writes that as three bytes, lowest first.
std::array<uint8_t, 3> bytesOf(double value)
{
    std::array<uint8_t, 3> bytes {};
    writeSample24(bytes.data(), scaleSample(value));
    return bytes;
}

} // namespace

TEST(GeneratedBlock, SampleCodesAndTheirClamps)
{
    struct Case {
        double value;
        std::array<uint8_t, 3> bytes;
    };
    for (const Case& c : {
             // Above 12000 the code jumps to 0x7FFFFF, the largest of 24 bits, while below -12000
             // it stays at 0x90B217, which is -7294441, the negative of the code for 12000. One
             // unit is about 608 codes, so -0.002 gives -1.2, cut to -1.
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
         }) {
        EXPECT_EQ(bytesOf(c.value), c.bytes) << c.value;
    }
}

TEST(GeneratedBlock, TrailerCountsFromZeroAfterEveryRestart)
{
    GeneratedTrailer trailer;
    trailer.restart();
    std::array<uint8_t, 16> first {};
    std::array<uint8_t, 16> second {};
    trailer.append(first.data());
    trailer.append(second.data());
    // "Orv", counter, three zero bytes, big-endian 1359, 2719, 4079, 5438, XOR of the 15 before.
    const std::array<uint8_t, 16> expectedFirst { 'O', 'r', 'v', 0x00, 0x00, 0x00, 0x00, 0x05, 0x4F, 0x0A, 0x9F, 0x0F,
        0xEF, 0x15, 0x3E, 0x5F };
    EXPECT_EQ(first, expectedFirst);
    EXPECT_EQ(second[3], 1);
    // Going from 0 to 1 flips the counter's lowest bit, and with it the lowest bit of the XOR.
    EXPECT_EQ(second[15], expectedFirst[15] ^ 0x01);

    trailer.restart();
    trailer.append(second.data());
    EXPECT_EQ(second, expectedFirst);
}
