/*
 * Checks the reading of a record made of a size, a tree node and an alarm condition. Node bytes
 * come from the node's own write, while the condition and the record's size are laid out by hand.
 * By changing the size or cutting the bytes, the tests separate parts that are absent, which take
 * defaults, from parts that are damaged, which fail the read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/result/OnlineScriptMeasurement.h"
#include "core/stream/Stream.h"
#include "testing/GoldenBytes.h"

using namespace k6200;
using testing_support::GoldenBytes;

namespace {

// The buffer is exactly blockSize long, so the size of the result can be added into the record's
// size.
std::vector<uint8_t> nodeBlock(const TreeNode& node)
{
    std::vector<uint8_t> bytes(node.blockSize());
    StreamMem out;
    out.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(node.write(out));
    return bytes;
}

// Id 12 and the type DataTypeSpec differ from the default record's id 0 and DataTypeWideband, so a
// test can tell which of the two a field came from.
TreeNode pumpNode()
{
    TreeNode node;
    node.initDefaultMeasurement();
    node.id = 12;
    node.parentId = 3;
    node.setName("Pump DE", 0);
    node.content.measurement()->params = MeasParams(DataTypeSpec);
    return node;
}

// size, name "Hi", threshold, mode, upper threshold
const std::vector<uint8_t> conditionBlock = GoldenBytes().u32(32).u32(4).utf16("Hi").f64(4.5).u32(1).f64(kNoValue);

bool readRecord(std::vector<uint8_t> bytes, OnlineScriptMeasurement& record, int64_t* end = nullptr)
{
    StreamMem in;
    in.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    bool ok = record.read(in);
    if (end != nullptr) {
        *end = in.tell();
    }
    return ok;
}

TEST(OnlineScriptMeasurementTest, DefaultIsAnOverallValueInTheRouteWithoutAlarm)
{
    const OnlineScriptMeasurement& record = OnlineScriptMeasurement::defaultRecord();
    EXPECT_EQ(record.node.kind(), NodeMeasurement);
    EXPECT_EQ(record.node.nameTag, 1252u);
    // Ends the test on null, because the next lines dereference the pointer.
    ASSERT_NE(record.node.content.measurement(), nullptr);
    EXPECT_EQ(record.node.content.measurement()->inRoute, 1);
    EXPECT_EQ(record.node.content.measurement()->params.dataType(), DataTypeWideband);
    EXPECT_EQ(record.condition.mode, AlarmCondition::ModeNone);
    EXPECT_EQ(record.condition.upperThreshold, kNoValue);
}

TEST(OnlineScriptMeasurementTest, ReadsNodeThenCondition)
{
    const std::vector<uint8_t> node = nodeBlock(pumpNode());
    // The size counts its own 4 bytes and the trailing 7, but not the 0xAB behind it, so a correct
    // read ends exactly at size.
    const auto size = static_cast<uint32_t>(4 + node.size() + conditionBlock.size() + 4);
    // A trailing field of a newer version is passed over.
    const std::vector<uint8_t> bytes = GoldenBytes().u32(size).append(node).append(conditionBlock).u32(7).u32(0xAB);

    OnlineScriptMeasurement record;
    int64_t end = 0;
    ASSERT_TRUE(readRecord(bytes, record, &end));
    EXPECT_EQ(end, size);
    EXPECT_EQ(record.node.id, 12u);
    EXPECT_EQ(record.node.nameText(), "Pump DE");
    EXPECT_EQ(record.node.content.measurement()->params.dataType(), DataTypeSpec);
    EXPECT_EQ(record.condition.name, L"Hi");
    EXPECT_EQ(record.condition.threshold, 4.5);
    EXPECT_EQ(record.condition.mode, AlarmCondition::ModeNotAbove);
}

TEST(OnlineScriptMeasurementTest, MissingPartsComeFromTheDefaultRecord)
{
    const std::vector<uint8_t> node = nodeBlock(pumpNode());
    const auto size = static_cast<uint32_t>(4 + node.size() + conditionBlock.size());
    OnlineScriptMeasurement record;
    // Fills the record first, so that the reads below have old contents to replace.
    ASSERT_TRUE(readRecord(GoldenBytes().u32(size).append(node).append(conditionBlock), record));

    // The next record holds only its node: the condition of the one before does not stay.
    ASSERT_TRUE(readRecord(GoldenBytes().u32(static_cast<uint32_t>(4 + node.size())).append(node), record));
    EXPECT_EQ(record.node.id, 12u);
    EXPECT_EQ(record.condition.mode, AlarmCondition::ModeNone);
    EXPECT_TRUE(record.condition.name.empty());

    // A size of 4 covers nothing but itself, so the node falls back to the default as well and its
    // id returns from 12 to 0.
    ASSERT_TRUE(readRecord(GoldenBytes().u32(4), record));
    EXPECT_EQ(record.node.id, 0u);
    EXPECT_EQ(record.node.nameTag, 1252u);
    EXPECT_EQ(record.node.kind(), NodeMeasurement);
}

TEST(OnlineScriptMeasurementTest, DamagedRecordFails)
{
    const std::vector<uint8_t> node = nodeBlock(pumpNode());
    const auto size = static_cast<uint32_t>(4 + node.size() + conditionBlock.size());
    const std::vector<uint8_t> whole = GoldenBytes().u32(size).append(node).append(conditionBlock);
    OnlineScriptMeasurement record;
    // The declared size still covers the 10 bytes cut off, which are the 8 of the upper threshold
    // and 2 of the mode. The braces build a vector from the two iterators, not from two elements.
    EXPECT_FALSE(readRecord({ whole.begin(), whole.end() - 10 }, record));
}

} // namespace
