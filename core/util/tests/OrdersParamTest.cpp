/*
 * Checks how a small parameter block is written to and read from a memory stream. The block begins
 * with its own length, which lets a reader cope with shorter and longer blocks and leaves the
 * stream at the start of the next record.
 */
#include "core/util/OrdersParam.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using k6200::StreamMem;

TEST(OrdersParam, WritesTheSixByteBlock)
{
    std::array<uint8_t, 8> bytes {};
    StreamMem stream;
    stream.attach(bytes.data(), bytes.size());
    OrdersParam orders;
    orders.halfOrder = 1;
    orders.orderCount = 5;
    ASSERT_TRUE(orders.write(stream));
    EXPECT_EQ(stream.tell(), 6);
    EXPECT_EQ(orders.blockSize(), 6u);
    // A four-byte length, low byte first and counting itself, is followed by halfOrder and
    // orderCount. The two bytes behind the block stay untouched.
    const std::array<uint8_t, 8> expected { 0x06, 0x00, 0x00, 0x00, 0x01, 0x05, 0x00, 0x00 };
    EXPECT_EQ(bytes, expected);
}

TEST(OrdersParam, DefaultIsWholeOrdersUpToTen)
{
    std::array<uint8_t, 6> bytes {};
    StreamMem stream;
    stream.attach(bytes.data(), bytes.size());
    ASSERT_TRUE(OrdersParam {}.write(stream));
    const std::array<uint8_t, 6> expected { 0x06, 0x00, 0x00, 0x00, 0x00, 0x0A };
    EXPECT_EQ(bytes, expected);
}

TEST(OrdersParam, ReadsBlocksOfOtherVersions)
{
    const struct {
        std::vector<uint8_t> block;
        uint8_t halfOrder, orderCount;
        int64_t end;
    } cases[] = {
        { { 0x06, 0, 0, 0, 0x01, 0x07 }, 1, 7, 6 },
        // Older, shorter blocks keep the defaults of the missing fields.
        { { 0x04, 0, 0, 0 }, 0, 10, 4 },
        { { 0x05, 0, 0, 0, 0x01 }, 1, 10, 5 },
        // A newer, longer block is read up to its end.
        { { 0x09, 0, 0, 0, 0x00, 0x03, 0xAA, 0xBB, 0xCC }, 0, 3, 9 },
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = c.block;
        bytes.push_back(0xEE); // the next record
        StreamMem stream;
        stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
        // Starts with values other than the defaults 0 and 10, so the short blocks show that read
        // sets missing fields to their defaults instead of keeping old content.
        OrdersParam orders { 1, 1 };
        ASSERT_TRUE(orders.read(stream));
        EXPECT_EQ(orders, (OrdersParam { c.halfOrder, c.orderCount }));
        // Bytes beyond the known fields are skipped: the length 9 puts the stream at 9, not at 6.
        EXPECT_EQ(stream.tell(), c.end);
    }
}

TEST(OrdersParam, ComparesBothValues)
{
    EXPECT_EQ((OrdersParam { 1, 5 }), (OrdersParam { 1, 5 }));
    EXPECT_NE((OrdersParam { 1, 5 }), (OrdersParam { 0, 5 }));
    EXPECT_NE((OrdersParam { 1, 5 }), (OrdersParam { 1, 6 }));
}
