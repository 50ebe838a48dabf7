/*
 * Checks how an alarm condition is read from bytes and how it judges values and states. The
 * reading tests build a block by hand and vary its declared size: longer than the known fields,
 * ending after the name, or longer than the data present. The judging tests run tables of modes,
 * including numbers that match no mode and must fail.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/result/AlarmCondition.h"
#include "core/stream/Stream.h"
#include "testing/GoldenBytes.h"

using testing_support::GoldenBytes;

namespace {

// Takes the bytes by value, so the buffer the stream is attached to lives through the read.
bool readCondition(std::vector<uint8_t> bytes, AlarmCondition& condition, int64_t* end = nullptr)
{
    k6200::StreamMem in;
    in.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    bool ok = condition.read(in);
    if (end != nullptr) {
        *end = in.tell();
    }
    return ok;
}

TEST(AlarmConditionTest, ReadsTheBlockFieldByField)
{
    // size, name "Pump", threshold, mode, upper threshold, then a field of a newer version.
    const std::vector<uint8_t> block
        = GoldenBytes().u32(40).u32(8).utf16("Pump").f64(2.5).u32(4).f64(7.5).u32(0xDEADBEEF).u32(99);
    AlarmCondition condition;
    int64_t end = 0;
    ASSERT_TRUE(readCondition(block, condition, &end));
    EXPECT_EQ(condition.name, L"Pump");
    EXPECT_EQ(condition.threshold, 2.5);
    EXPECT_EQ(condition.mode, AlarmCondition::ModeWithin);
    EXPECT_EQ(condition.upperThreshold, 7.5);
    // The size counts itself: 4 + 4 + 8 + 8 + 4 + 8 + 4 = 40. The stream must stop behind the
    // unknown field and before the 99.
    EXPECT_EQ(end, 40);
}

TEST(AlarmConditionTest, BlockWithOnlyTheNameKeepsTheDefaults)
{
    AlarmCondition condition;
    // Values other than the defaults, so the test sees whether read resets fields the block does
    // not hold.
    condition.threshold = 3.0;
    condition.mode = 2;
    condition.upperThreshold = 4.0;
    ASSERT_TRUE(readCondition(GoldenBytes().u32(12).u32(4).utf16("ab"), condition));
    EXPECT_EQ(condition.name, L"ab");
    EXPECT_EQ(condition.threshold, 0.0);
    EXPECT_EQ(condition.mode, AlarmCondition::ModeNone);
    EXPECT_EQ(condition.upperThreshold, kNoValue);
}

TEST(AlarmConditionTest, TruncatedBlockFails)
{
    AlarmCondition condition;
    // The size promises 28 bytes but 20 are there: the upper threshold is missing. Fields may be
    // absent only when the size says so.
    EXPECT_FALSE(readCondition(GoldenBytes().u32(28).u32(0).f64(1.0).u32(1), condition));
}

struct ValueCase {
    uint32_t mode;
    double threshold;
    double upper;
    double value;
    bool passes;
};

// Limits are inclusive: 1.0 passes against 1.0 in modes 1 and 2, and mode 4 accepts both 2.0 and
// 5.0. Modes are not bit flags, so 3 is not 1 and 2 combined and fails for values on either side
// of the threshold.
TEST(AlarmConditionTest, TestValueByMode)
{
    const std::vector<ValueCase> cases = {
        { 0, 1.0, kNoValue, 100.0, true },
        { 0, 1.0, kNoValue, kNoValue, true },
        { 1, 1.0, kNoValue, 1.0, true },
        { 1, 1.0, kNoValue, 1.01, false },
        { 2, 1.0, kNoValue, 1.0, true },
        { 2, 1.0, kNoValue, 0.99, false },
        { 4, 2.0, 5.0, 2.0, true },
        { 4, 2.0, 5.0, 5.0, true },
        { 4, 2.0, 5.0, 5.1, false },
        { 4, 2.0, 5.0, 1.9, false },
        { 3, 1.0, 5.0, 2.0, false },
        { 3, 1.0, 5.0, 0.0, false },
        { 5, 1.0, 5.0, 2.0, false },
    };
    for (const ValueCase& c : cases) {
        AlarmCondition condition;
        condition.mode = c.mode;
        condition.threshold = c.threshold;
        condition.upperThreshold = c.upper;
        EXPECT_EQ(condition.testValue(c.value), c.passes) << "mode " << c.mode << " value " << c.value;
    }
}

// Mode 1 passes only state 0, modes 2 and 4 only state 1.
TEST(AlarmConditionTest, TestStateByMode)
{
    struct StateCase {
        uint32_t mode;
        uint8_t state;
        bool passes;
    };
    const std::vector<StateCase> cases = {
        { 0, 0, true },
        { 0, 1, true },
        { 1, 0, true },
        { 1, 1, false },
        { 2, 1, true },
        { 2, 0, false },
        { 4, 1, true },
        { 4, 0, false },
        { 3, 0, false },
        { 3, 1, false },
    };
    for (const StateCase& c : cases) {
        AlarmCondition condition;
        condition.mode = c.mode;
        // The cast makes a failure message print a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(condition.testState(c.state), c.passes) << "mode " << c.mode << " state " << int(c.state);
    }
}

} // namespace
