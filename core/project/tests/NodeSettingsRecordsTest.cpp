/*
 * Pins the byte layout of small settings records and the rules around them. Records are written
 * and compared with hand-built bytes, or read from such bytes and compared field by field or with
 * equals. A block begins with a 32-bit size that counts itself, and numbers are stored low byte
 * first. Blocks that end early show which defaults take the place of the fields they lack. The ISO
 * limits and the flag test are plain value checks.
 */
#include <gtest/gtest.h>

#include "core/project/FlagBits.h"
#include "core/project/GraphViewSettings.h"
#include "core/project/IsoMachineClass.h"
#include "core/project/NodeStatistics.h"
#include "core/project/ProjectInfo.h"
#include "core/project/RelayAlarmRecord.h"
#include "core/project/TriggerSettings.h"
#include "core/util/NoValue.h"
#include "testing/GoldenBytes.h"
#include "testing/RecordBytes.h"

using namespace k6200;
using testing_support::GoldenBytes;
using testing_support::readFromBytes;
using testing_support::writtenBytes;

namespace {

// The default graph view block, offset by offset.
GoldenBytes defaultGraphViewBytes()
{
    GoldenBytes bytes;
    // The size 121 covers the whole block. This row ends at offset 48; the next starts with the
    // flag at 49 and has the double 100.0 at 54 and 120.0 at 83; the last row has five period
    // flags from 91 and its last word at 117.
    bytes.u32(121).u8(1).u32(3).u32(0).u32(0).u32(0).u32(0).f64(1.0).f64(1.0).u32(0).u32(0);
    bytes.u8(0).u32(0).f64(100.0).u8(0).u8(0).u32(0).u32(0).u8(0).u32(0).u32(0).u8(0).u8(0).f64(120.0);
    bytes.zeros(5).u8(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    return bytes;
}

} // namespace

TEST(TriggerSettings, DefaultBlockAndRoundTrip)
{
    std::vector<uint8_t> expected
        = GoldenBytes().u32(41).u32(1).u32(0).u32(0).f32(1.0f).u8(0).u32(3).f32(1.0f).f32(1.0f).u32(0).f32(1.0f);
    EXPECT_EQ(writtenBytes(TriggerSettings()), expected);

    TriggerSettings trigger;
    trigger.triggerSource = 3;
    trigger.pretrigger = 25;
    trigger.thresholdLevel = 2.5f;
    trigger.thresholdChannel = 2;
    trigger.externalThreshold = -0.5f;
    TriggerSettings read;
    ASSERT_TRUE(readFromBytes(read, writtenBytes(trigger)));
    EXPECT_TRUE(read.equals(trigger));
    EXPECT_FALSE(read.equals(TriggerSettings()));

    // An older block that ends after the threshold channel keeps the run-up defaults.
    std::vector<uint8_t> older = GoldenBytes().u32(21).u32(0).u32(4).u32(10).f32(3.0f).u8(1);
    int64_t position = 0;
    ASSERT_TRUE(readFromBytes(read, older, &position));
    EXPECT_EQ(position, 21);
    EXPECT_EQ(read.triggerSource, 4u);
    EXPECT_EQ(read.runupMode, 3u);
    // read still held -0.5 from the round trip, so 1.0 shows that a missing field is set to its
    // default, not left as it was.
    EXPECT_EQ(read.externalThreshold, 1.0f);
}

TEST(IsoMachineClass, PackUnpackAndBlock)
{
    IsoMachineClass iso;
    iso.group = 2;
    iso.foundation = 1;
    // The foundation adds 0x40 and the group sits in the low bits: 0x40 + 2 = 0x42. The block
    // below stores the two as separate bytes instead.
    EXPECT_EQ(iso.pack(), 0x42);
    EXPECT_EQ(writtenBytes(iso), GoldenBytes().u32(6).u8(2).u8(1).bytes());

    // 0x45 is 0x40 plus 5; 5 is not accepted as a group and is read as 0, while the foundation
    // stays.
    iso.unpack(0x45);
    EXPECT_EQ(iso.group, 0);
    EXPECT_EQ(iso.foundation, 1);
    EXPECT_FALSE(iso.hasGroup());
    iso.unpack(0x04);
    EXPECT_EQ(iso.group, 4);
    EXPECT_EQ(iso.foundation, 0);
    EXPECT_TRUE(iso.hasGroup());
}

TEST(IsoMachineClass, ZoneLimits)
{
    struct Case {
        uint8_t group;
        uint8_t foundation;
        double ab, bc, cd;
    };
    // Groups 1 and 3 share one set of limits; 2, 4 and the unset 0 share a lower one. Foundation 1
    // raises the limits, for example B/C from 4.5 to 7.1 for group 1.
    const Case cases[] = {
        { 1, 0, 2.3, 4.5, 7.1 },
        { 3, 0, 2.3, 4.5, 7.1 },
        { 1, 1, 3.5, 7.1, 11.0 },
        { 3, 1, 3.5, 7.1, 11.0 },
        { 2, 0, 1.4, 2.8, 4.5 },
        { 4, 0, 1.4, 2.8, 4.5 },
        { 0, 0, 1.4, 2.8, 4.5 },
        { 2, 1, 2.3, 4.5, 7.1 },
        { 0, 1, 2.3, 4.5, 7.1 },
    };
    for (const Case& c : cases) {
        IsoMachineClass iso { c.group, c.foundation };
        SCOPED_TRACE(testing::Message() << "group " << int(c.group) << " foundation " << int(c.foundation));
        EXPECT_EQ(iso.zoneLimitAB(), c.ab);
        EXPECT_EQ(iso.zoneLimitBC(), c.bc);
        EXPECT_EQ(iso.zoneLimitCD(), c.cd);
    }
}

TEST(GraphViewSettings, DefaultBlockLayout)
{
    GoldenBytes expected = defaultGraphViewBytes();
    ASSERT_EQ(expected.size(), 121u);
    EXPECT_EQ(writtenBytes(GraphViewSettings()), expected.bytes());

    // Single fields land at their offsets.
    GraphViewSettings view;
    view.dbRange = 60.0;
    view.periodBase[GraphViewSettings::PeriodBpfo] = 1;
    view.filteredOrbitView = 1;
    std::vector<uint8_t> bytes = writtenBytes(view);
    ASSERT_EQ(bytes.size(), 121u);
    std::vector<uint8_t> sixty = GoldenBytes().f64(60.0);
    EXPECT_TRUE(std::equal(sixty.begin(), sixty.end(), bytes.begin() + 54));
    // The period flags start at offset 91 and PeriodBpfo is index 3: 91 + 3 = 94.
    EXPECT_EQ(bytes[94], 1);
    EXPECT_EQ(bytes[117], 1);
}

TEST(GraphViewSettings, RoundTripOlderBlocksAndEquality)
{
    GraphViewSettings view;
    view.spectrumView = 2;
    view.scaleMode = 2;
    view.userScale = 12.5;
    view.reservedFlag2 = 1;
    view.detector = 2;
    view.periodBase[GraphViewSettings::PeriodFtf] = 1;
    view.timeView = 1;
    GraphViewSettings read;
    ASSERT_TRUE(readFromBytes(read, writtenBytes(view)));
    EXPECT_TRUE(read.equals(view));
    // Checked by itself, since equals ignores this field.
    EXPECT_EQ(read.reservedFlag2, 1);

    // Only the byte at offset 49 differs: still equal.
    GraphViewSettings other = view;
    other.reservedFlag2 = 0;
    EXPECT_TRUE(other.equals(view));
    other.reservedValue2 = 100.0;
    EXPECT_FALSE(other.equals(view));

    // A block that ends after the statistics table keeps the defaults from there on.
    std::vector<uint8_t> older = defaultGraphViewBytes().bytes();
    older.resize(83);
    // The size word must agree with the cut; 83 fits its low byte and the others are zero already.
    older[0] = 83;
    older[17] = 1; // spectrumView
    ASSERT_TRUE(readFromBytes(read, older));
    EXPECT_EQ(read.spectrumView, 1u);
    EXPECT_EQ(read.reservedValue2, 120.0);
    EXPECT_EQ(read.filteredOrbitView, 0u);

    read.clearPeriodicBase();
    EXPECT_EQ(read.periodBase, (std::array<uint8_t, 5> {}));
}

TEST(GraphViewSettings, SpacedCursors)
{
    GraphViewSettings view;
    for (uint32_t type : { 0u, 1u, 2u, 3u, 0xFFFFFFFFu }) {
        view.cursorType = type;
        view.spectrumCursor = type;
        // The two fields number their cursors differently: 1 is spaced only here, 3 only for the
        // spectrum cursor, 2 for both.
        EXPECT_EQ(view.hasSpacedCursor(), type == 1 || type == 2) << type;
        EXPECT_EQ(view.hasSpacedSpectrumCursor(), type == 2 || type == 3) << type;
    }
}

TEST(NodeStatistics, BlockLayoutAndStates)
{
    NodeStatistics statistics;
    statistics.setLastResult(fileTimeFromTicks(0x0102030405060708), 1480.0, 2.5, kNoValue, kNoValue, 7);
    EXPECT_EQ(statistics.state, NodeStatistics::FromResult);
    EXPECT_EQ(statistics.status, 7u);
    // The time goes low word first. The last argument above, status 7, has no place in these 45
    // bytes: 4 + 1 + 8 + 4 * 8.
    std::vector<uint8_t> expected
        = GoldenBytes().u32(45).u8(3).u32(0x05060708).u32(0x01020304).f64(1480.0).f64(2.5).f64(kNoValue).f64(kNoValue);
    EXPECT_EQ(writtenBytes(statistics), expected);

    NodeStatistics read;
    ASSERT_TRUE(readFromBytes(read, expected));
    // Equal although status differs, 7 against 0, so status takes no part in equals.
    EXPECT_TRUE(read.equals(statistics));
    EXPECT_EQ(read.status, 0u); // not stored

    statistics.markChanged();
    EXPECT_EQ(statistics.state, NodeStatistics::Changed);
    EXPECT_EQ(statistics.status, 0u);
    EXPECT_FALSE(statistics.equals(read));
}

TEST(ProjectInfo, WriteStampsTheSavedTime)
{
    ProjectInfo info;
    info.measuredState = 3;
    info.firstNodeKind = 1;
    FILETIME before = fileTimeNow();
    std::vector<uint8_t> buffer(64);
    StreamMem stream;
    stream.attach(buffer.data(), 64);
    // write sets savedTime in info itself, so the expected bytes can only be built afterwards.
    ASSERT_TRUE(info.write(stream));
    std::vector<uint8_t> bytes(buffer.begin(), buffer.begin() + stream.tell());
    ASSERT_EQ(bytes.size(), 17u);
    EXPECT_TRUE(fileTimeGreaterOrEqual(info.savedTime, before));

    std::vector<uint8_t> expected
        = GoldenBytes().u32(17).u8(3).u32(1).u32(info.savedTime.dwLowDateTime).u32(info.savedTime.dwHighDateTime);
    EXPECT_EQ(bytes, expected);

    ProjectInfo read;
    ASSERT_TRUE(readFromBytes(read, bytes));
    EXPECT_EQ(read.measuredState, 3);
    EXPECT_EQ(read.firstNodeKind, 1u);
    EXPECT_TRUE(fileTimeEqual(read.savedTime, info.savedTime));
}

TEST(RelayAlarmRecord, ReadFullAndShortBlocks)
{
    // The number before the name, 8, is its length in bytes: four UTF-16 units of two bytes.
    std::vector<uint8_t> full = GoldenBytes().u32(37).u32(5).u32(6).u32(7).u8(1).u32(8).u32(9).u32(8).utf16("K1-A");
    RelayAlarmRecord record;
    ASSERT_TRUE(readFromBytes(record, full));
    EXPECT_EQ(record.word1, 5u);
    EXPECT_EQ(record.word3, 7u);
    EXPECT_EQ(record.flag, 1);
    EXPECT_EQ(record.word5, 9u);
    EXPECT_EQ(record.name, L"K1-A");

    // Ends after word3 and is read into a record still holding the values above; the fields it
    // lacks must go back to their defaults.
    std::vector<uint8_t> shorter = GoldenBytes().u32(16).u32(5).u32(6).u32(7);
    ASSERT_TRUE(readFromBytes(record, shorter));
    EXPECT_EQ(record.flag, 0);
    EXPECT_EQ(record.word4, 1u);
    EXPECT_EQ(record.word5, 1u);
    EXPECT_TRUE(record.name.empty());
}

TEST(FlagBits, AnyBitOfTheMask)
{
    EXPECT_TRUE(hasFlagBits(0x06, 0x02));
    // One shared bit is enough: 0x06 and 0x03 have 0x02 in common, 0x06 and 0x09 nothing.
    EXPECT_TRUE(hasFlagBits(0x06, 0x03));
    EXPECT_FALSE(hasFlagBits(0x06, 0x09));
    EXPECT_FALSE(hasFlagBits(0, 0));
}
