/*
 * Fills a buffer of over five million bytes with a pattern, moves it and checks that the bytes
 * follow while the source becomes empty. Assignment and size zero come last.
 */
#include "platform/HugePageBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

TEST(HugePageBuffer, HoldsEveryByteAskedForAndMovesOwnership)
{
    // Not a multiple of any page size, so the last bytes lie in a partly used page.
    const size_t bytes = (size_t { 5 } << 20) + 12345;
    platform::HugePageBuffer buffer(bytes);
    ASSERT_FALSE(buffer.empty());
    EXPECT_EQ(buffer.size(), bytes);
    for (size_t i = 0; i < bytes; ++i) {
        // The pattern wraps at 256, so byte 37 holds 259 - 256 = 3.
        buffer.data()[i] = static_cast<uint8_t>(i * 7);
    }
    platform::HugePageBuffer moved(std::move(buffer));
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(buffer.size(), 0u);
    ASSERT_EQ(moved.size(), bytes);
    // Mismatches are counted to give one failure, not millions.
    size_t wrong = 0;
    for (size_t i = 0; i < bytes; ++i) {
        wrong += moved.data()[i] != static_cast<uint8_t>(i * 7) ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0u);

    moved = platform::HugePageBuffer(100);
    EXPECT_EQ(moved.size(), 100u);
    moved = {};
    EXPECT_TRUE(moved.empty());
    EXPECT_TRUE(platform::HugePageBuffer(0).empty());
}
