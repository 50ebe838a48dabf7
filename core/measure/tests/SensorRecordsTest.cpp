/*
 * Pins the stored form of the AC, DC and tacho sensor records and the rules for comparing them. A
 * block starts with its total size, which lets a reader accept older blocks that end early,
 * leaving defaults in the rest, and newer ones whose extra bytes it skips. The tacho record
 * additionally converts a pulse count from an integer word to a double while reading. The
 * comparison tests show which fields equality leaves out.
 */
#include <gtest/gtest.h>

#include "core/measure/SensorAC.h"
#include "core/measure/SensorAngle.h"
#include "core/measure/SensorDC.h"
#include "core/measure/SensorTacho.h"
#include "testing/GoldenBytes.h"
#include "testing/RecordBytes.h"
#include "testing/UnitBlockBytes.h"

using namespace k6200;
using testing_support::GoldenBytes;
using testing_support::readFromBytes;
using testing_support::writtenBytes;

namespace {

// A unit block as its layout table gives it: size, type, prefix, 20 text bytes, code page.
using testing_support::unitBlock;

// Values such as sensitivity 7.87 and gap channel 2 differ from the defaults 1 and 255, so a field
// that is lost in writing or not reset in reading shows up.
SensorAC probe()
{
    SensorAC sensor;
    sensor.leadingWord = 0x11223344;
    sensor.icp = 1;
    sensor.sensitivity = 7.87f;
    sensor.angle = 45.0f;
    sensor.unit = Unit(UnitMetre, PrefixMicro);
    sensor.gapChannel = 2;
    sensor.name.assign("Probe 1");
    sensor.trailingWord = 5;
    return sensor;
}

} // namespace

TEST(SensorAC, BlockLayout)
{
    // The size word counts itself and the 36-byte unit block. The name follows its own length word
    // and has no terminator, so an empty name leaves 69 - 7 = 62 bytes.
    std::vector<uint8_t> expected = GoldenBytes()
                                        .u32(69)
                                        .u32(0x11223344)
                                        .u8(1)
                                        .f32(7.87f)
                                        .f32(45.0f)
                                        .append(unitBlock(UnitMetre, PrefixMicro))
                                        .u8(2)
                                        .u32(7)
                                        .chars("Probe 1")
                                        .u32(5);
    EXPECT_EQ(writtenBytes(probe()), expected);

    SensorAC read;
    ASSERT_TRUE(readFromBytes(read, expected));
    EXPECT_EQ(read, probe());
    // Equality ignores the leading word, so it needs a check of its own.
    EXPECT_EQ(read.leadingWord, 0x11223344u);

    SensorAC sensor;
    EXPECT_EQ(sensor.blockSize(), 62u);
    EXPECT_EQ(writtenBytes(sensor).size(), 62u);
    sensor.name.assign("0123456789");
    EXPECT_EQ(sensor.blockSize(), 72u);
    EXPECT_EQ(writtenBytes(sensor).size(), 72u);
    sensor.name.assign(std::string(200, 'n'));
    // A name keeps at most 128 bytes, so the 200 characters are cut and the block size is bounded
    // at 190.
    EXPECT_EQ(sensor.blockSize(), 62u + 128u);
}

TEST(SensorAC, OlderAndNewerBlocks)
{
    // An older block that ends after the gap channel.
    std::vector<uint8_t> older
        = GoldenBytes().u32(54).u32(0).u8(0).f32(10.0f).f32(kNoValueFloat).append(unitBlock(UnitG, PrefixNone)).u8(255);
    // Starting from a filled sensor shows that the read clears the name and trailing word which
    // the older block lacks.
    SensorAC sensor = probe();
    int64_t position = 0;
    ASSERT_TRUE(readFromBytes(sensor, older, &position));
    EXPECT_EQ(position, 54);
    EXPECT_EQ(sensor.sensitivity, 10.0f);
    EXPECT_EQ(sensor.unit, Unit(UnitG));
    EXPECT_FALSE(angleInRange(sensor.angle));
    EXPECT_EQ(sensor.name.view(), "");
    EXPECT_EQ(sensor.trailingWord, 0u);

    // A block holding only its size keeps every default.
    ASSERT_TRUE(readFromBytes(sensor, GoldenBytes().u32(4)));
    EXPECT_EQ(sensor, SensorAC::generalDefault());

    // A newer block with fields we do not know is skipped to its end.
    std::vector<uint8_t> newer = writtenBytes(probe());
    // Raises the low size byte from 69 to 77 without a carry. The eight 0xEE bytes belong to the
    // block; the 0x42 does not, and the position must stop in front of it.
    newer[0] += 8;
    newer.insert(newer.end(), 8, 0xEE);
    newer.push_back(0x42);
    ASSERT_TRUE(readFromBytes(sensor, newer, &position));
    EXPECT_EQ(position, 77);
    EXPECT_EQ(sensor, probe());
}

TEST(SensorAC, DefaultsAndComparison)
{
    const SensorAC& general = SensorAC::generalDefault();
    EXPECT_EQ(general.icp, 0);
    EXPECT_EQ(general.sensitivity, 1.0f);
    EXPECT_EQ(general.unit, Unit(UnitVolt, PrefixMilli));
    EXPECT_EQ(general.gapChannel, 255);
    const SensorAC& accelerometer = SensorAC::accelerometerDefault();
    EXPECT_EQ(accelerometer.icp, 1);
    EXPECT_EQ(accelerometer.sensitivity, 100.0f);
    EXPECT_EQ(accelerometer.unit, Unit(UnitG));

    SensorAC a = probe();
    SensorAC b = probe();
    b.leadingWord = 99;
    EXPECT_EQ(a, b);
    // Trailing words 6 and 5 break equality and sameNameAndWord, while sameName looks at the name
    // alone.
    b.trailingWord = 6;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.sameName(b));
    EXPECT_FALSE(a.sameNameAndWord(b));
    b = probe();
    // Names are compared with case.
    b.name.assign("probe 1");
    EXPECT_FALSE(a.sameName(b));
    EXPECT_FALSE(a == b);
    b = probe();
    b.unit = Unit(UnitMetre, PrefixMilli);
    EXPECT_FALSE(a == b);
}

TEST(SensorDC, BlockLayoutAndShortBlock)
{
    SensorDC sensor;
    sensor.sensitivity = 8.0f;
    sensor.offset = -2.5f;
    sensor.angle = 90.0f;
    sensor.unit = Unit(UnitMetre, PrefixMilli);
    sensor.name.assign("Gap");
    sensor.trailingWord = 3;
    std::vector<uint8_t> expected = GoldenBytes()
                                        .u32(63)
                                        .f32(8.0f)
                                        .f32(-2.5f)
                                        .f32(90.0f)
                                        .append(unitBlock(UnitMetre, PrefixMilli))
                                        .u32(3)
                                        .chars("Gap")
                                        .u32(3);
    EXPECT_EQ(writtenBytes(sensor), expected);
    EXPECT_EQ(SensorDC().blockSize(), 60u);

    SensorDC read;
    ASSERT_TRUE(readFromBytes(read, expected));
    EXPECT_EQ(read, sensor);

    // Size 12 ends after the offset, so the angle of 90 and the millimetre unit read before give
    // way to the defaults.
    ASSERT_TRUE(readFromBytes(read, GoldenBytes().u32(12).f32(4.0f).f32(1.0f)));
    EXPECT_EQ(read.sensitivity, 4.0f);
    EXPECT_EQ(read.offset, 1.0f);
    EXPECT_EQ(read.angle, kNoValueFloat);
    EXPECT_EQ(read.unit, Unit(UnitVolt, PrefixMilli));

    SensorDC other = sensor;
    other.offset = 0.0f;
    EXPECT_FALSE(other == sensor);
    EXPECT_TRUE(other.sameNameAndWord(sensor));
}

TEST(SensorTacho, BlockLayout)
{
    SensorTacho tacho;
    tacho.triggerThreshold = 2.5f;
    // The count of 60 must not reach the block, where the word is written as 1. Beside a
    // pulsesPerRotation of 1.0, a stored 60 would be taken for an older layout and read back as 60
    // pulses.
    tacho.legacyPulses = 60;
    tacho.pulsesPerRotation = 3.0;
    tacho.minimumSpeed = 0.25;
    std::vector<uint8_t> expected = GoldenBytes().u32(28).f32(2.5f).u32(1).f64(3.0).f64(0.25);
    EXPECT_EQ(writtenBytes(tacho), expected);
    EXPECT_EQ(tacho.blockSize(), 28u);
}

TEST(SensorTacho, ConvertsOlderLayouts)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        double pulses;
        double minimumSpeed;
    };
    // The integer count is used when the double is 1.0 or absent, unless the count is zero. So 60
    // beside 1.0 gives 60, but 60 beside 2.0 gives 2. The 12-byte block also lacks the minimum
    // speed, which then defaults to 0.5.
    const Case cases[] = {
        { "legacy count behind a double of 1.0", GoldenBytes().u32(28).f32(1.0f).u32(60).f64(1.0).f64(2.0), 60.0, 2.0 },
        { "a double other than 1.0 wins", GoldenBytes().u32(28).f32(1.0f).u32(60).f64(2.0).f64(2.0), 2.0, 2.0 },
        { "block before the double existed", GoldenBytes().u32(12).f32(1.0f).u32(4), 4.0, 0.5 },
        { "legacy count of zero keeps 1.0", GoldenBytes().u32(28).f32(1.0f).u32(0).f64(1.0).f64(2.0), 1.0, 2.0 },
        { "newer block with more fields", GoldenBytes().u32(36).f32(1.0f).u32(1).f64(1.5).f64(3.0).u32(7).u32(7), 1.5,
            3.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SensorTacho tacho;
        int64_t position = 0;
        ASSERT_TRUE(readFromBytes(tacho, c.block, &position));
        EXPECT_EQ(tacho.pulsesPerRotation, c.pulses);
        EXPECT_EQ(tacho.minimumSpeed, c.minimumSpeed);
        // The position covers the whole block, including the eight unknown bytes of the newer one.
        EXPECT_EQ(position, static_cast<int64_t>(c.block.size()));
    }

    // Written again, the converted count lives in the double and the legacy word is 1.
    SensorTacho tacho;
    // Relies on the first case holding 60 beside a double of 1.0. After rewriting, the double is
    // 60.0 and wins on the next read, so the conversion is stable.
    ASSERT_TRUE(readFromBytes(tacho, cases[0].block));
    std::vector<uint8_t> rewritten = GoldenBytes().u32(28).f32(1.0f).u32(1).f64(60.0).f64(2.0);
    EXPECT_EQ(writtenBytes(tacho), rewritten);
}

TEST(SensorTacho, Comparison)
{
    SensorTacho a;
    SensorTacho b;
    // The integer count only matters while reading, so equality ignores it.
    b.legacyPulses = 9;
    EXPECT_EQ(a, b);
    b.minimumSpeed = 1.0;
    EXPECT_FALSE(a == b);
}

TEST(SensorAngle, Range)
{
    // Both ends of -360 to 360 are allowed. The no-value marker lies outside, so the same test
    // also recognises an angle that was not set.
    EXPECT_TRUE(angleInRange(360.0f));
    EXPECT_TRUE(angleInRange(-360.0f));
    EXPECT_TRUE(angleInRange(0.0f));
    EXPECT_FALSE(angleInRange(360.5f));
    EXPECT_FALSE(angleInRange(-360.5f));
    EXPECT_FALSE(angleInRange(kNoValueFloat));
}
