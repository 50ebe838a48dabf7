/*
 * Checks how a bearing setting is stored, filled and compared, and how it yields the defect
 * factors. The tests share one 6205 geometry and vary single fields of it, so a result can be
 * traced to that field. Expected blocks are spelled out value by value, which pins the stored
 * order and widths as well as the round trip.
 */
#include "core/project/BearingSetting.h"

#include <gtest/gtest.h>

#include "testing/GoldenBytes.h"
#include "testing/RecordBytes.h"

using namespace k6200;
using testing_support::GoldenBytes;
using testing_support::readFromBytes;
using testing_support::writtenBytes;

namespace {

BearingRecord geometry6205()
{
    BearingRecord record;
    record.number = 12;
    record.setName(L"6205");
    record.elements = 9;
    record.ballDiameter = 7.94;
    record.pitchDiameter = 39.04;
    // With a contact angle of zero the cosine is 1, so the expected factors depend only on the two
    // diameters and the number of elements.
    record.contactAngle = 0;
    return record;
}

} // namespace

TEST(BearingSetting, BlockLayout)
{
    BearingSetting setting;
    BearingRecord record = geometry6205();
    setting.setRecord(&record);
    setting.outerRingRotates = 1;
    // The four characters take 8 bytes in UTF-16, on top of 86 for the setting and 80 for the
    // record inside it. Those 80 are size, number, name length, eight doubles and a last 32-bit
    // word: 3 x 4 + 64 + 4.
    std::vector<uint8_t> expected = GoldenBytes()
                                        .u32(8 + 86)
                                        .u8(0)
                                        .u8(1)
                                        .u32(8 + 80)
                                        .u32(12)
                                        .u32(8)
                                        .utf16("6205")
                                        .f64(9)
                                        .f64(7.94)
                                        .f64(39.04)
                                        .f64(0)
                                        .f64(0)
                                        .f64(0)
                                        .f64(0)
                                        .f64(0)
                                        .u32(0);
    EXPECT_EQ(writtenBytes(setting), expected);

    BearingSetting read;
    ASSERT_TRUE(readFromBytes(read, expected));
    EXPECT_TRUE(read.equals(setting));

    EXPECT_EQ(writtenBytes(BearingSetting()).size(), 86u);
}

TEST(BearingSetting, OlderBlockKeepsTheEmptyBearing)
{
    std::vector<uint8_t> older = GoldenBytes().u32(6).u8(1).u8(0);
    BearingSetting read;
    // Filled beforehand to show that read() clears the record even when the block has no bytes for
    // it.
    read.bearing = geometry6205();
    ASSERT_TRUE(readFromBytes(read, older));
    EXPECT_EQ(read.source, BearingSetting::GeometryOnly);
    EXPECT_TRUE(read.bearing.equals(BearingRecord::emptyRecord()));
}

TEST(BearingSetting, DefectFactorsFromGeometry)
{
    BearingSetting setting;
    BearingRecord record = geometry6205();
    setting.setGeometry(&record);
    // The diameter ratio is 7.94 / 39.04 = 0.20338, so ftf is (1 - 0.20338) / 2 = 0.39831, bpfo is
    // 9 x 0.39831 and bpfi is 9 x 0.60169.
    EXPECT_NEAR(setting.ftf(), 0.39831, 1e-5);
    EXPECT_NEAR(setting.bsf(), 2.35675, 1e-5);
    EXPECT_NEAR(setting.bpfo(), 3.58478, 1e-5);
    EXPECT_NEAR(setting.bpfi(), 5.41522, 1e-5);
    setting.outerRingRotates = 1;
    // With the outer ring turning, ftf becomes 1 - 0.39831.
    EXPECT_NEAR(setting.ftf(), 0.60169, 1e-5);

    // Entered factors are used as they stand.
    setting.bearing.flags = BearingRecord::flagEnteredFactors;
    setting.bearing.ftf = 0.4;
    setting.bearing.bsf = 2.3;
    setting.bearing.bpfo = 3.5;
    setting.bearing.bpfi = 5.5;
    // The outer ring still turns here, yet 0.4 does not become 0.6: the rotation changes
    // calculated factors only.
    EXPECT_EQ(setting.ftf(), 0.4);
    EXPECT_EQ(setting.bsf(), 2.3);
    EXPECT_EQ(setting.bpfo(), 3.5);
    EXPECT_EQ(setting.bpfi(), 5.5);
}

TEST(BearingSetting, SetRecordGeometryAndNone)
{
    BearingRecord record = geometry6205();
    record.flags = BearingRecord::flagEnteredFactors;
    record.bpfo = 3.6;

    BearingSetting setting;
    setting.setRecord(&record);
    EXPECT_EQ(setting.source, BearingSetting::FromDatabase);
    EXPECT_TRUE(setting.bearing.equals(record));

    // Geometry only: the database word, flags and entered factors go, the name stays.
    setting.setGeometry(&record);
    EXPECT_EQ(setting.source, BearingSetting::GeometryOnly);
    EXPECT_EQ(setting.bearing.number, 0u);
    EXPECT_EQ(setting.bearing.flags, 0u);
    EXPECT_EQ(setting.bearing.bpfo, 0.0);
    EXPECT_EQ(setting.bearing.pitchDiameter, 39.04);
    EXPECT_EQ(std::wstring(setting.bearing.name), L"6205");

    BearingRecord unnamed = geometry6205();
    unnamed.setName(L"");
    // Being handed a record is not enough: the setting falls back to NoBearing and holds the empty
    // record, not the dimensions it was given.
    setting.setRecord(&unnamed);
    EXPECT_EQ(setting.source, BearingSetting::NoBearing);
    EXPECT_TRUE(setting.bearing.equals(BearingRecord::emptyRecord()));
    setting.setGeometry(&record);
    setting.setRecord(nullptr);
    EXPECT_EQ(setting.source, BearingSetting::NoBearing);
    setting.setGeometry(&record);
    setting.setGeometry(nullptr);
    EXPECT_EQ(setting.source, BearingSetting::NoBearing);
}

TEST(BearingSetting, SameBearing)
{
    BearingRecord a = geometry6205();
    BearingRecord b = geometry6205();
    b.pitchDiameter = 50.0;
    BearingRecord c = geometry6205();
    c.setName(L"6206");

    BearingSetting none1;
    BearingSetting none2;
    none2.bearing = b; // whatever the record holds
    EXPECT_TRUE(none1.sameBearing(none2));

    BearingSetting fromA, fromB, fromC;
    fromA.setRecord(&a);
    fromB.setRecord(&b);
    fromC.setRecord(&c);
    // Number and name agree, so the different pitch diameter does not matter to sameBearing(),
    // while equals() sees it.
    EXPECT_TRUE(fromA.sameBearing(fromB));
    EXPECT_FALSE(fromA.equals(fromB));
    EXPECT_FALSE(fromA.sameBearing(fromC));
    EXPECT_FALSE(fromA.sameBearing(none1));

    BearingSetting geometryA, geometryC;
    geometryA.setGeometry(&a);
    geometryC.setGeometry(&c);
    // For geometry-only settings the names 6205 and 6206 do not count, as the dimensions agree.
    EXPECT_TRUE(geometryA.sameBearing(geometryC));
}
