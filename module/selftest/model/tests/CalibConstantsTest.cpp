/*
 * Checks the configuration block byte by byte and the evaluation that turns readings into its
 * calibration constants. Blocks start all zero, so a field that an evaluation must leave alone can
 * be compared with 0 or with a copy taken before. The callbacks given to writeVerified() work on a
 * plain array that plays the unit.
 */
#include "module/selftest/model/CalibConstants.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/util/NoValue.h"

namespace {

using calibConstants::FactorKind;
using calibConstants::Range;
using calibConstants::Readings;

// Gives all four channels the same valid reading; a test then changes just the channel it is
// about.
Readings allOf(double value) { return { { { true, value }, { true, value }, { true, value }, { true, value } } }; }

TEST(DeviceConfigBlock, FieldsAreBigEndianAtTheirOffsets)
{
    DeviceConfigBlock block;
    block.setAcFactor(1, 2.0f); // 0x40000000
    block.setDcFactor(3, 1.0f); // 0x3F800000
    block.setDcOffset(0, 679);
    block.setDcOffset(1, -679);
    block.setBatteryFactor(-2.0f); // 0xC0000000
    // AC channel 1 starts at 10 + 4 = 14, and DC channel 3 below at 50 + 12 = 62.
    EXPECT_EQ(block.bytes[14], 0x40);
    EXPECT_EQ(block.bytes[17], 0x00);
    EXPECT_EQ(block.bytes[62], 0x3F);
    EXPECT_EQ(block.bytes[63], 0x80);
    // 679 is 0x02A7, and -679 is 0xFD59 in two's complement.
    EXPECT_EQ(block.bytes[66], 0x02);
    EXPECT_EQ(block.bytes[67], 0xA7);
    EXPECT_EQ(block.bytes[68], 0xFD);
    EXPECT_EQ(block.bytes[69], 0x59);
    EXPECT_EQ(block.bytes[75], 0xC0);
    EXPECT_EQ(block.dcOffset(1), -679);
    EXPECT_EQ(block.acFactor(1), 2.0f);

    block.seal();
    uint8_t check = 0;
    for (size_t i = 0; i < 527; ++i) {
        check ^= block.bytes[i];
    }
    EXPECT_EQ(block.bytes[527], check);
    // A block that was never sealed holds 0 in byte 527, so a check of 0 would prove nothing. The
    // bytes set above XOR to 0x3E.
    EXPECT_NE(check, 0);
}

TEST(DeviceConfigBlock, WriteIsVerifiedByReadingBack)
{
    DeviceConfigBlock block;
    block.setAcFactor(0, 1.0f);
    std::array<uint8_t, DeviceConfigBlock::byteCount> unit {};
    auto write = [&](const uint8_t* bytes) {
        std::copy_n(bytes, unit.size(), unit.begin());
        return true;
    };
    auto read = [&](uint8_t* bytes) {
        std::copy(unit.begin(), unit.end(), bytes);
        return true;
    };
    EXPECT_EQ(writeVerified(block, write, read), ConfigWrite::Written);
    // writeVerified() sealed only its copy, so this block needs sealing too before it can equal
    // what the unit received.
    block.seal();
    EXPECT_EQ(unit, block.bytes);

    auto readOneByteOff = [&](uint8_t* bytes) {
        read(bytes);
        // One flipped bit in a byte that holds no calibration constant is enough to fail, since
        // the whole block is compared.
        bytes[300] ^= 1;
        return true;
    };
    EXPECT_EQ(writeVerified(block, write, readOneByteOff), ConfigWrite::VerifyFailed);
    EXPECT_EQ(writeVerified(block, [](const uint8_t*) { return false; }, read), ConfigWrite::WriteFailed);
    EXPECT_EQ(writeVerified(block, write, [](uint8_t*) { return false; }), ConfigWrite::ReadBackFailed);
}

TEST(CalibConstants, DefaultsCheck)
{
    DeviceConfigBlock block;
    // Factors of 1 together with the zero offsets of a new block are the defaults, so the first
    // three resets find nothing to report.
    for (int channel = 0; channel < 4; ++channel) {
        block.setAcFactor(channel, 1.0f);
        block.setDcFactor(channel, 1.0f);
    }
    block.setBatteryFactor(1.0f);
    DeviceConfigBlock defaults = block;
    EXPECT_FALSE(calibConstants::resetToDefaults(block, calibConstants::ConstantSet::Ac, L"AC"));
    EXPECT_FALSE(calibConstants::resetToDefaults(block, calibConstants::ConstantSet::Dc, L"DC"));
    EXPECT_FALSE(calibConstants::resetToDefaults(block, calibConstants::ConstantSet::Battery, L""));

    block.setAcFactor(1, 0.5f);
    // The lines show the values from before the reset, for all four channels, while the block
    // itself is already back at the defaults.
    EXPECT_EQ(*calibConstants::resetToDefaults(block, calibConstants::ConstantSet::Ac, L"AC"),
        L"AC 1: cal = 1\nAC 2: cal = 0.5\nAC 3: cal = 1\nAC 4: cal = 1\n");
    EXPECT_EQ(block.bytes, defaults.bytes);

    // An offset alone is not default either; it is shown in millivolts.
    block.setDcOffset(2, -4);
    const auto dc = calibConstants::resetToDefaults(block, calibConstants::ConstantSet::Dc, L"DC");
    ASSERT_TRUE(dc.has_value());
    // -4 counts at about 0.7355 mV each.
    EXPECT_NE(dc->find(L"DC 3: cal = 1, off = -2.94189\n"), std::wstring::npos);
    EXPECT_EQ(block.bytes, defaults.bytes);

    block.setBatteryFactor(1.25f);
    EXPECT_EQ(*calibConstants::resetToDefaults(block, calibConstants::ConstantSet::Battery, L""), L"battery: cal = 1.25\n");
    EXPECT_EQ(block.bytes, defaults.bytes);
}

TEST(CalibConstants, FactorsAndTheirLines)
{
    DeviceConfigBlock block;
    Readings readings = allOf(100.0);
    // The factor is the reference divided by the reading: 100 / 50 = 2, which lies outside the
    // default range and is marked, yet still stored.
    readings[0].value = 50.0;
    const auto lines = calibConstants::evaluateFactors(block, FactorKind::Ac, L"AC", readings, 100.0, Range {}, false);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, L"AC 1: 2 WARNING\nAC 2: 1 \nAC 3: 1 \nAC 4: 1 \n");
    EXPECT_EQ(block.acFactor(0), 2.0f);
    // The AC evaluation leaves the DC factors at their initial 0.
    EXPECT_EQ(block.dcFactor(0), 0.0f);

    // The internal monitoring keeps channel 4 at 1.0 whatever it measured, 0 included.
    readings[3].value = 0.0;
    ASSERT_TRUE(calibConstants::evaluateFactors(block, FactorKind::Dc, L"DC", readings, 100.0, Range {}, true));
    EXPECT_EQ(block.dcFactor(3), 1.0f);
    EXPECT_EQ(block.dcFactor(0), 2.0f);
}

TEST(CalibConstants, AnUnusableChannelChangesNothing)
{
    struct Case {
        const char* what;
        calibConstants::Reading reading;
        bool offsetUsable;
    };
    // A reading of 0 gives no factor, as the reference cannot be divided by it, but it is a
    // perfectly good offset. The other three readings serve for neither.
    const Case cases[] = {
        { "run stopped", { false, 80.0 }, false },
        { "measured 0", { true, 0.0 }, true },
        { "no value", { true, kNoValue }, false },
        { "not a number", { true, std::nan("") }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceConfigBlock block;
        block.setAcFactor(0, 1.0f);
        const DeviceConfigBlock before = block;
        Readings readings = allOf(100.0);
        // Only the third channel is unusable. The others would give a factor of 1, so a partial
        // update would show in the second one, which starts at 0.
        readings[2] = c.reading;
        EXPECT_FALSE(calibConstants::evaluateFactors(block, FactorKind::Ac, L"AC", readings, 100.0, Range {}, false));
        EXPECT_EQ(block.bytes, before.bytes);
        EXPECT_EQ(calibConstants::evaluateOffsets(block, L"DC", readings, Range { -1.0, 1.0 }, false).has_value(),
            c.offsetUsable);
        EXPECT_FALSE(calibConstants::evaluateBattery(block, c.reading, 7.4, Range {}));
        EXPECT_EQ(block.batteryFactor(), 0.0f);
    }
}

TEST(CalibConstants, OffsetsAreTruncatedAndHeldToSixteenBits)
{
    DeviceConfigBlock block;
    Readings readings { { { true, 0.5 }, { true, -0.5 }, { true, 1.2 }, { true, 30.0 } } };
    const auto lines = calibConstants::evaluateOffsets(block, L"DC", readings, Range { -1.0, 1.0 }, false);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, L"DC 1: 0.5 \nDC 2: -0.5 \nDC 3: 1.2 WARNING\nDC 4: 30 WARNING\n");
    // 0.5 V is about 679.8 counts; rounding would give 680, truncation toward zero gives 679, and
    // -679 for the negative reading.
    EXPECT_EQ(block.dcOffset(0), 679);
    EXPECT_EQ(block.dcOffset(1), -679);
    EXPECT_EQ(block.dcOffset(2), 1631);
    // 30 V would be about 40790 counts, more than an int16_t holds.
    EXPECT_EQ(block.dcOffset(3), 32767);

    // Held at the low end too, and marked even inside a range wide enough for the value.
    readings[3].value = -30.0;
    const auto wide = calibConstants::evaluateOffsets(block, L"DC", readings, Range { -50.0, 50.0 }, false);
    EXPECT_EQ(block.dcOffset(3), -32768);
    EXPECT_NE(wide->find(L"DC 4: -30 WARNING"), std::wstring::npos);

    ASSERT_TRUE(calibConstants::evaluateOffsets(block, L"DC", readings, Range { -1.0, 1.0 }, true));
    // With the last argument true, channel 4 gets offset 0 although it still reads -30.
    EXPECT_EQ(block.dcOffset(3), 0);
}

TEST(CalibConstants, BatteryFactor)
{
    DeviceConfigBlock block;
    EXPECT_EQ(*calibConstants::evaluateBattery(block, { true, 7.4 }, 7.4, Range {}), L"battery: 1 \n");
    EXPECT_EQ(block.batteryFactor(), 1.0f);
    // 7.4 / 3.7 = 2. A factor out of range is marked, not refused.
    EXPECT_EQ(*calibConstants::evaluateBattery(block, { true, 3.7 }, 7.4, Range {}), L"battery: 2 WARNING\n");
}

} // namespace
