/*
 * Checks the byte layout of a result header, the bit tests on its status word and the calendar
 * stamp taken from a system time. The header tests share one filled header and one byte image
 * spelled out by hand: writing the header must give the image, and reading the image must give the
 * header back. As the image does not come from the header's own code, a mistake made alike in
 * reading and writing still shows. The status and calendar tests use neither of the two.
 */
#include <gtest/gtest.h>

#include <bit>

#include "core/result/NoticeTime.h"
#include "core/result/ResultHeader.h"
#include "core/result/ResultStatus.h"
#include "core/stream/Stream.h"
#include "testing/GoldenBytes.h"

using testing_support::GoldenBytes;

namespace {

// A header with a distinct value in every field.
ResultHeader sampleHeader()
{
    ResultHeader h;
    h.nodeId = 0x01020304;
    h.timeStamp = fileTimeFromTicks(0x1122334455667788);
    h.acquisitionTime = fileTimeFromTicks(0x0102030405060708);
    h.triggerState = 3;
    h.averages = 16;
    h.triggerPosition = -250;
    h.paramsFollow = 1;
    h.sensor1Follows = 1;
    h.sensor2Follows = 0;
    h.isoZone = 3;
    h.isoZoneLimit = 4.5f;
    h.isoMachineClass = 0x42;
    h.speed = 24.75;
    h.speedUnit = 13;
    h.dataLength = 3200;
    h.dataSize = 51200;
    h.status = 0x881;
    h.dc1 = -1.25f;
    h.dc2 = 7.5f;
    h.xStart = 125.5;
    h.firstResult = 1;
    h.linearFlag = 1;
    return h;
}

// The same header spelled out from the layout table, offset by offset.
std::vector<uint8_t> sampleGolden()
{
    GoldenBytes g;
    g.u32(0x01020304); // 0 node id
    // Each 64-bit stamp goes in as two 32-bit halves, low half first, so 0x1122334455667788
    // becomes 0x55667788 followed by 0x11223344.
    g.u32(0x55667788).u32(0x11223344); // 4 time stamp
    g.u32(0x05060708).u32(0x01020304); // 12 acquisition time
    g.u32(3); // 20 trigger state
    g.u8(16); // 24 averages
    g.i32(-250); // 25 trigger position
    g.u8(1).u8(1).u8(0); // 29..31 parameters, sensor 1, sensor 2 follow
    g.u32(3); // 32 ISO zone
    g.f32(4.5f); // 36 ISO zone limit
    g.u8(0x42); // 40 ISO machine class
    g.f64(24.75); // 41 speed
    g.u32(13); // 49 speed unit
    g.u32(3200); // 53 data length
    g.u32(51200); // 57 data size
    g.u32(0x881); // 61 status word
    g.f32(-1.25f); // 65 DC 1
    g.f32(7.5f); // 69 DC 2
    g.f64(125.5); // 73 x start
    g.u8(1); // 81 first result
    g.zeros(45); // 82 reserved
    g.u32(1); // 127 linear flag
    return g.bytes();
}

// Returns just the bytes the header wrote. The buffer is larger than a header and filled with
// 0xEE, so a reserved byte that was skipped instead of zeroed comes back as 0xEE and fails the
// comparison. The final position of the stream gives the length, which also exposes a header that
// is too long or too short.
std::vector<uint8_t> writtenHeader(const ResultHeader& header)
{
    std::vector<uint8_t> bytes(200, 0xEE);
    k6200::StreamMem stream;
    stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(header.write(stream));
    bytes.resize(static_cast<size_t>(stream.tell()));
    return bytes;
}

} // namespace

TEST(ResultHeaderTest, WritesEveryFieldAtItsOffset)
{
    std::vector<uint8_t> golden = sampleGolden();
    // The last field starts at 127 and takes four bytes, which makes 131. Checking the image first
    // keeps a slip in the table from looking like a fault in the writer.
    ASSERT_EQ(golden.size(), 131u);
    EXPECT_EQ(writtenHeader(sampleHeader()), golden);
}

TEST(ResultHeaderTest, ReadsEveryFieldFromItsOffsetAndIgnoresReservedBytes)
{
    std::vector<uint8_t> bytes = sampleGolden();
    // Whatever another writer left in the reserved area carries nothing.
    for (size_t i = 82; i < 127; ++i) {
        bytes[i] = 0xA5;
    }
    bytes.push_back(0x99); // the next record's first byte stays unread
    k6200::StreamMem stream;
    stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ResultHeader read;
    ASSERT_TRUE(read.read(stream));
    // The buffer holds 132 bytes, so stopping at 131 shows that the read takes its own length and
    // not whatever is there.
    EXPECT_EQ(stream.tell(), 131);
    EXPECT_EQ(read, sampleHeader());
    EXPECT_EQ(read.triggerPosition, -250);
    EXPECT_EQ(fileTimeTicks(read.timeStamp), 0x1122334455667788);
    EXPECT_EQ(read.speed, 24.75);
    EXPECT_EQ(read.linearFlag, 1u);
    // Written again, the reserved bytes are zero.
    EXPECT_EQ(writtenHeader(read), sampleGolden());
}

TEST(ResultHeaderTest, ClearedHeaderIsAllZeroBytes)
{
    // Starts from a filled header so that clear() has real values to remove; a field it forgot
    // would leave a nonzero byte.
    ResultHeader header = sampleHeader();
    header.clear();
    EXPECT_EQ(writtenHeader(header), std::vector<uint8_t>(131, 0));
}

TEST(ResultHeaderTest, ShortInputFailsTheRead)
{
    std::vector<uint8_t> bytes = sampleGolden();
    // One byte short is the tightest case: just the last byte of the linear flag, at offset 130,
    // is gone, and the read must still fail as a whole.
    bytes.resize(130);
    k6200::StreamMem stream;
    stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ResultHeader read;
    EXPECT_FALSE(read.read(stream));
    EXPECT_EQ(stream.error(), InterfaceError::Eof);
}

TEST(ResultStatusTest, CombinedTestsFollowTheirBits)
{
    struct Case {
        uint32_t status;
        bool overload, icp, icpOrSpeed, fault;
    };
    // Taken together the rows give the masks: overload is 0x3, ICP is 0xC, ICP or speed is 0x18C
    // and a measurement fault is 0x18F. A new status bit needs a row here to settle which groups
    // it joins.
    const Case cases[] = {
        { 0x0, false, false, false, false },
        { 0x1, true, false, false, true },
        { 0x2, true, false, false, true },
        { 0x4, false, true, true, true },
        { 0x8, false, true, true, true },
        { 0x80, false, false, true, true }, // low speed: a fault, but neither overload nor ICP
        { 0x100, false, false, true, true },
        { 0x200, false, false, false, false }, // unstable amplitude is no fault
        { 0x400, false, false, false, false },
        { 0x800, false, false, false, false },
        { 0x70, false, false, false, false }, // unused bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(hasOverload(c.status), c.overload);
        EXPECT_EQ(hasIcpError(c.status), c.icp);
        EXPECT_EQ(hasIcpOrSpeedFault(c.status), c.icpOrSpeed);
        EXPECT_EQ(hasMeasurementFault(c.status), c.fault);
    }
}

TEST(ResultStatusTest, SingleTestsReadOneBitEach)
{
    using Test = bool (*)(uint32_t);
    const std::pair<Test, uint32_t> tests[] = {
        { hasOverload1, 0x1 },
        { hasOverload2, 0x2 },
        { hasIcpError1, 0x4 },
        { hasIcpError2, 0x8 },
        { hasLowSpeed, 0x80 },
        { hasHighSpeed, 0x100 },
        { hasUnstableAmplitude, 0x200 },
        { hasUnstablePhase, 0x400 },
        { hasUnstableSpeed, 0x800 },
    };
    for (auto [test, mask] : tests) {
        SCOPED_TRACE(mask);
        EXPECT_TRUE(test(mask));
        // The inverted mask sets the other 31 bits, so a test that also looked at a neighbouring
        // bit would return true here.
        EXPECT_FALSE(test(~mask));
    }
}

TEST(NoticeTimeTest, TakesTheClockToTheSecondAndComparesAllSixFields)
{
    // The third value is the day of the week and the fourth the day of the month, so the stamp
    // must take 17 and not 5. The 987 milliseconds have no place in it and are dropped, not
    // rounded up to second 10.
    SYSTEMTIME time { 2024, 3, 5, 17, 14, 5, 9, 987 };
    NoticeTime stamp;
    calendarFromSystemTime(time, stamp);
    EXPECT_EQ(stamp.year, 2024);
    EXPECT_EQ(stamp.month, 3);
    EXPECT_EQ(stamp.day, 17);
    EXPECT_EQ(stamp.hour, 14);
    EXPECT_EQ(stamp.minute, 5);
    EXPECT_EQ(stamp.second, 9);

    NoticeTime same = stamp;
    EXPECT_TRUE(calendarEqual(stamp, same));
    for (int32_t NoticeTime::*field : { &NoticeTime::year, &NoticeTime::month, &NoticeTime::day, &NoticeTime::hour,
             &NoticeTime::minute, &NoticeTime::second }) {
        // Each round starts from a fresh copy, so exactly one field differs and a comparison that
        // left that field out would be caught.
        NoticeTime other = stamp;
        other.*field += 1;
        EXPECT_FALSE(calendarEqual(stamp, other));
    }
}
