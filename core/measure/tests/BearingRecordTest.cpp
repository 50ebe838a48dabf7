/*
 * Checks how a bearing record is stored, read and compared. bearing6205() builds the record in
 * memory and factorsOf6205() the same eight factors as stored bytes, so their values and order
 * have to be changed together. The tests write one and compare it with the other, then read
 * hand-made blocks that are shorter or longer than the record itself writes.
 */
#include "core/measure/BearingRecord.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/GoldenBytes.h"
#include "testing/RecordBytes.h"

using namespace k6200;
using testing_support::GoldenBytes;
using testing_support::readFromBytes;
using testing_support::writtenBytes;

namespace {

BearingRecord bearing6205()
{
    BearingRecord record;
    record.number = 17;
    record.flags = BearingRecord::flagEnteredFactors;
    record.setName(L"6205");
    record.elements = 9;
    record.ballDiameter = 7.94;
    record.pitchDiameter = 39.04;
    record.contactAngle = 0;
    record.ftf = 0.398;
    record.bsf = 2.357;
    record.bpfo = 3.585;
    record.bpfi = 5.415;
    return record;
}

std::vector<uint8_t> factorsOf6205()
{
    return GoldenBytes().f64(9).f64(7.94).f64(39.04).f64(0).f64(0.398).f64(2.357).f64(3.585).f64(5.415).bytes();
}

} // namespace

TEST(BearingRecord, BlockLayout)
{
    // The 88 counts the size word too: three words of 4 bytes, 8 bytes of name, 64 bytes of
    // factors and 4 of flags. Without a name, 80 remain.
    std::vector<uint8_t> expected = GoldenBytes().u32(88).u32(17).u32(8).utf16("6205").append(factorsOf6205()).u32(1);
    EXPECT_EQ(writtenBytes(bearing6205()), expected);

    BearingRecord read;
    ASSERT_TRUE(readFromBytes(read, expected));
    EXPECT_TRUE(read.equals(bearing6205()));
    EXPECT_EQ(std::wstring(read.name), L"6205");

    BearingRecord empty;
    EXPECT_EQ(writtenBytes(empty).size(), 80u);
}

TEST(BearingRecord, NameLengths)
{
    std::string longName(70, 'B');
    BearingRecord record;
    record.setName(std::wstring(longName.begin(), longName.end()).c_str());
    // 63 characters take 126 bytes, and 80 + 126 gives the 206 expected below.
    EXPECT_EQ(std::wcslen(record.name), 63u);
    EXPECT_EQ(record.blockSize(), 206u);
    EXPECT_EQ(writtenBytes(record).size(), 206u);

    // A stored name longer than 63 characters reads as its first 63, and the fields after it still fit.
    std::vector<uint8_t> stored
        = GoldenBytes().u32(80 + 2 * 70).u32(3).u32(2 * 70).utf16(longName).append(factorsOf6205()).u32(1);
    BearingRecord read;
    int64_t position = 0;
    ASSERT_TRUE(readFromBytes(read, stored, &position));
    EXPECT_EQ(std::wstring(read.name), std::wstring(63, L'B'));
    EXPECT_EQ(read.bpfi, 5.415);
    EXPECT_EQ(read.flags, 1u);
    EXPECT_EQ(position, static_cast<int64_t>(stored.size()));
}

TEST(BearingRecord, ShortAndLongBlocks)
{
    // Starts from a filled record to show that reading clears it: the 12-byte block ends after an
    // empty name, so the factors must come back as defaults, not as those of the 6205.
    BearingRecord read = bearing6205();
    int64_t position = 0;
    ASSERT_TRUE(readFromBytes(read, GoldenBytes().u32(12).u32(5).u32(0), &position));
    BearingRecord expected;
    expected.number = 5;
    EXPECT_TRUE(read.equals(expected));
    EXPECT_EQ(read.elements, 1.0);
    EXPECT_EQ(read.pitchDiameter, 1.0);
    EXPECT_EQ(position, 12);

    std::vector<uint8_t> longer
        = GoldenBytes().u32(96).u32(17).u32(8).utf16("6205").append(factorsOf6205()).u32(1).f64(1.0).u32(2);
    // The block claims 96 bytes, 8 more than the known fields. Reading has to skip the extra
    // double and stop before the final word, which lies outside the block.
    ASSERT_TRUE(readFromBytes(read, longer, &position));
    EXPECT_TRUE(read.equals(bearing6205()));
    EXPECT_EQ(position, 96);
}

TEST(BearingRecord, Equality)
{
    const BearingRecord reference = bearing6205();
    // The unary plus turns each lambda into a plain function pointer, giving the list a single
    // element type.
    for (auto change : { +[](BearingRecord& r) { r.number = 1; }, +[](BearingRecord& r) { r.flags = 0; },
             +[](BearingRecord& r) { r.setName(L"6205-2RS"); }, +[](BearingRecord& r) { r.bpfi = 5.4; },
             +[](BearingRecord& r) { r.contactAngle = 15; } }) {
        BearingRecord other = reference;
        change(other);
        EXPECT_FALSE(other.equals(reference));
    }
    EXPECT_TRUE(BearingRecord(reference).equals(reference));
}
