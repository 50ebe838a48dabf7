/*
 * Pins down the byte layout of a relay-alarm list and how its reader and writer treat counts that
 * do not fit. A block is its size, a count, the items and a block of four limits, and every size
 * includes its own four bytes. Expected bytes are built by hand with GoldenBytes, so a mistake
 * shared by reader and writer cannot hide.
 */
#include "core/project/RelayAlarmList.h"

#include <gtest/gtest.h>

#include "core/stream/Stream.h"
#include "core/util/NoValue.h"
#include "testing/GoldenBytes.h"
#include "testing/RecordBytes.h"

using namespace k6200;
using testing_support::GoldenBytes;
using testing_support::readFromBytes;
using testing_support::writtenBytes;

namespace {

// The two relays have different numbers and flag patterns, so mixed-up items or flags show up in a
// comparison.
RelayAlarmList twoRelays()
{
    RelayAlarmList list;
    list.assignments.push_back({ 3, { 0, 1, 1, 0, 0 } });
    list.assignments.push_back({ 7, { 0, 0, 0, 1, 1 } });
    list.limits.limits = { 2.0, 4.5, kNoValue, kNoValue };
    return list;
}

// The count and items of a relay-alarm block, without the size and limits.
GoldenBytes twoRelayItems()
{
    // Each item starts with its own size: 4 for the size, 4 for the relay number and 5 flag bytes
    // make 13.
    return GoldenBytes().u32(2).u32(13).u32(3).u8(0).u8(1).u8(1).u8(0).u8(0).u32(13).u32(7).u8(0).u8(0).u8(0).u8(1).u8(
        1);
}

} // namespace

TEST(RelayAlarmList, BlockLayout)
{
    // The 44 is 4 for the size, 4 for the count and 36 for the limits, so two items give 44 + 26 =
    // 70. A missing limit is written as kNoValue, not left out.
    std::vector<uint8_t> expected
        = GoldenBytes().u32(44 + 2 * 13).append(twoRelayItems()).u32(36).f64(2.0).f64(4.5).f64(kNoValue).f64(kNoValue);
    EXPECT_EQ(writtenBytes(twoRelays()), expected);

    RelayAlarmList read;
    ASSERT_TRUE(readFromBytes(read, expected));
    EXPECT_EQ(read, twoRelays());

    // An empty list still writes its limits. Their default is 0.0, hence the 32 zero bytes, and
    // not kNoValue.
    EXPECT_EQ(writtenBytes(RelayAlarmList()), GoldenBytes().u32(44).u32(0).u32(36).zeros(32).bytes());
}

TEST(RelayAlarmList, CountBeyondTheStoredItemsAppendsDefaults)
{
    // The count says 4, the block holds two items and the limits are missing.
    std::vector<uint8_t> bytes = GoldenBytes().u32(8 + 2 * 13).append(twoRelayItems());
    // This is the low byte of the little-endian count behind the four size bytes, so the count
    // goes from 2 to 4.
    bytes[4] = 4;
    RelayAlarmList read;
    // Values other than the default show that a block without limits resets them instead of
    // leaving old ones.
    read.limits.limits.fill(1.0);
    int64_t position = 0;
    ASSERT_TRUE(readFromBytes(read, bytes, &position));
    EXPECT_EQ(position, static_cast<int64_t>(bytes.size()));
    ASSERT_EQ(read.assignments.size(), 4u);
    EXPECT_EQ(read.assignments[1].relay, 7u);
    EXPECT_EQ(read.assignments[2], RelayAssignment());
    EXPECT_EQ(read.assignments[3], RelayAssignment());
    EXPECT_EQ(read.limits, AlarmLimits());
}

TEST(RelayAlarmList, DamagedCountFailsWithoutAllocating)
{
    // The first count is just past the limit, the others are the largest signed and unsigned
    // 32-bit values.
    for (uint32_t count : { RelayAlarmList::maxAssignments + 1, 0x7FFFFFFFu, 0xFFFFFFFFu }) {
        std::vector<uint8_t> bytes = GoldenBytes().u32(44).u32(count).u32(36).zeros(32);
        StreamMem stream;
        stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
        // The list starts out filled, so the check below proves that a failed read empties it.
        RelayAlarmList read = twoRelays();
        EXPECT_FALSE(read.read(stream)) << count;
        EXPECT_EQ(stream.error(), InterfaceError::StructSizeError) << count;
        EXPECT_TRUE(read.assignments.empty()) << count;
    }

    // The largest accepted count still reads, with default items past the block.
    std::vector<uint8_t> bytes = GoldenBytes().u32(8).u32(RelayAlarmList::maxAssignments);
    // The block size of 8 covers only size and count, so every item comes from the defaults.
    RelayAlarmList read;
    ASSERT_TRUE(readFromBytes(read, bytes));
    EXPECT_EQ(read.assignments.size(), RelayAlarmList::maxAssignments);
}

// The writer keeps the same limit as the reader and checks it before the first byte, so the stream
// stays at position 0 and no partial block is left behind.
TEST(RelayAlarmList, WriterRefusesWhatNoReaderAccepts)
{
    RelayAlarmList list;
    list.assignments.resize(RelayAlarmList::maxAssignments + 1);
    std::vector<uint8_t> buffer(64 * 1024);
    StreamMem stream;
    stream.attach(buffer.data(), static_cast<uint32_t>(buffer.size()));
    EXPECT_FALSE(list.write(stream));
    EXPECT_EQ(stream.error(), InterfaceError::BadArg);
    EXPECT_EQ(stream.tell(), 0);
}
