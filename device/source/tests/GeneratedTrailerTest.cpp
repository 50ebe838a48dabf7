/*
 * Checks the trailer's 16 bytes against literal ones, for two blocks in a row and again after a
 * restart.
 */
#include "device/source/GeneratedTrailer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

TEST(GeneratedTrailer, CountsFromZeroAfterEveryRestart)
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
    EXPECT_EQ(second[15], expectedFirst[15] ^ 0x01);

    trailer.restart();
    // The buffer still holds the trailer numbered 1, so equality shows that append writes counter
    // and checksum anew.
    trailer.append(second.data());
    EXPECT_EQ(second, expectedFirst);
}
