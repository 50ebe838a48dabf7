/*
 * Checks the texts, equality, quantity and systems of a unit, then its stored block. The block
 * tests compare written bytes with a layout built by hand, and read back blocks that are complete,
 * shorter, longer, of unknown type or cut off. A block begins with its own length, which decides
 * which fields are read and where reading ends.
 */
#include "core/units/Unit.h"

#include <gtest/gtest.h>

#include "core/util/NarrowText.h"
#include "testing/GoldenBytes.h"
#include "testing/RecordBytes.h"
#include "core/units/tests/UserUnit.h"

using namespace k6200;
using testing_support::GoldenBytes;
using testing_support::readFromBytes;
using testing_support::writtenBytes;

namespace {

using testing_support::userUnit;

} // namespace

TEST(Unit, Texts)
{
    struct Case {
        Unit unit;
        const char* text;
    };
    // Texts are single bytes, so the micro and degree signs are one byte each. The degree sign and
    // "C" are separate literals because a hex escape would take the C as another digit. A prefix
    // outside the table prints as a blank, and a user text is cut to 19 characters, leaving room
    // for a terminator in its 20 bytes.
    const Case cases[] = {
        { Unit(UnitMetrePerSecond, PrefixMilli), "mm/s" },
        { Unit(UnitMetre, PrefixMicro), "\xB5m" },
        { Unit(UnitPascal, PrefixKilo), "kPa" },
        { Unit(UnitHertz), "Hz" },
        { Unit(UnitCelsius),
            "\xB0"
            "C" },
        { Unit(UnitDegree), "\xB0" },
        { Unit(UnitMinute), "m" },
        { Unit(UnitHertz, 9), " Hz" },
        { Unit(UnitHertz, -1), " Hz" },
        { Unit(static_cast<UnitTypeIdEnum>(40)), "not unit" },
        { userUnit("mm/min", 1250), "mm/min" },
        { userUnit("abcdefghijklmnopqrstuvwxyz", 0), "abcdefghijklmnopqrs" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.unit.text(), c.text);
    }
}

TEST(Unit, EqualityAndQuantity)
{
    EXPECT_EQ(Unit(UnitMetre, PrefixMicro), Unit(UnitMetre, PrefixMicro));
    EXPECT_FALSE(Unit(UnitMetre, PrefixMicro) == Unit(UnitMetre, PrefixMilli));
    EXPECT_FALSE(Unit(UnitG) == Unit(UnitGram));
    EXPECT_EQ(userUnit("rev", 1252), userUnit("rev", 1252));
    EXPECT_FALSE(userUnit("rev", 1252) == userUnit("rev", 1250));
    EXPECT_FALSE(userUnit("rev", 1252) == userUnit("revs", 1252));

    Unit typed(UnitG, PrefixMilli);
    typed.setUserText(NarrowText { "lbf", 1250 });
    // Setting a user text replaces the type and clears the milli prefix, which would otherwise
    // make the two units differ.
    EXPECT_EQ(typed, userUnit("lbf", 1250));
    EXPECT_EQ(typed.prefix, PrefixNone);

    Unit outOfRange(static_cast<UnitTypeIdEnum>(40));
    EXPECT_TRUE(outOfRange.isNone());
    // Equal to a default unit although the stored type is 40: equality treats types outside the
    // table as "not unit".
    EXPECT_EQ(outOfRange, Unit());
    EXPECT_EQ(outOfRange.quantity(), QuantityNone);
    EXPECT_EQ(Unit(UnitMinute).quantity(), QuantityTime);
    EXPECT_EQ(Unit(UnitG).quantity(), QuantityAcceleration);
    EXPECT_EQ(Unit(UnitGram).quantity(), QuantityMass);
}

TEST(Unit, SystemsAndDecibelReference)
{
    EXPECT_TRUE(Unit(UnitMetre).fitsSystem(SystemMetric));
    EXPECT_FALSE(Unit(UnitMetre).fitsSystem(SystemImperial));
    EXPECT_TRUE(Unit(UnitMil).fitsSystem(SystemBoth));
    EXPECT_TRUE(Unit(UnitG).fitsSystem(SystemImperial));
    EXPECT_DOUBLE_EQ(Unit(UnitMetre, PrefixMicro).decibelReference(), 1e-6);
    EXPECT_DOUBLE_EQ(Unit(UnitMetrePerSecond, PrefixMilli).decibelReference(), 1e-6);
    EXPECT_DOUBLE_EQ(Unit(UnitPascal).decibelReference(), 2e-5);
    // The reference is given in the unit itself: 2e-5 Pa / 1e5 Pa per bar = 2e-10 bar.
    EXPECT_DOUBLE_EQ(Unit(UnitBar).decibelReference(), 2e-10);
}

TEST(UnitBlock, WritesTheLayoutByteExact)
{
    Unit unit = userUnit("kN/mm", 1250);
    // The length counts itself: 4 + 4 type + 4 prefix + 20 text + 4 code page = 36. The text is
    // padded with zeros to its 20 bytes.
    std::vector<uint8_t> expected = GoldenBytes().u32(36).i32(1).i32(4).chars("kN/mm").zeros(15).u32(1250);
    EXPECT_EQ(writtenBytes(unit), expected);

    std::vector<uint8_t> velocity = GoldenBytes().u32(36).i32(5).i32(5).zeros(20).u32(0);
    EXPECT_EQ(writtenBytes(Unit(UnitMetrePerSecond, PrefixMilli)), velocity);
}

TEST(UnitBlock, ReadsStoredLayouts)
{
    Unit unit;
    std::vector<uint8_t> full = GoldenBytes().u32(36).i32(1).i32(4).chars("lbf").zeros(17).u32(1252);
    ASSERT_TRUE(readFromBytes(unit, full));
    EXPECT_EQ(unit, userUnit("lbf", 1252));

    // A shorter, older block: the fields it lacks keep their defaults.
    unit = userUnit("x", 7);
    int64_t position = 0;
    // Length 12 covers only itself, type and prefix. The word after it belongs to whatever follows
    // and must stay unread, hence position 12.
    ASSERT_TRUE(readFromBytes(unit, GoldenBytes().u32(12).i32(8).i32(5).u32(0xFFFFFFFF), &position));
    EXPECT_EQ(unit.type, UnitG);
    EXPECT_EQ(unit.prefix, PrefixMilli);
    EXPECT_EQ(unit.userChars(), "");
    EXPECT_EQ(unit.codePage, 0u);
    EXPECT_EQ(position, 12);

    // A longer, newer block is skipped to its end.
    std::vector<uint8_t> longer = GoldenBytes().u32(44).i32(7).i32(4).zeros(20).u32(0).u32(9).u32(9);
    // 44 is the known 36 bytes plus two extra words; the position must end behind them so that the
    // next record starts correctly.
    ASSERT_TRUE(readFromBytes(unit, longer, &position));
    EXPECT_EQ(unit, Unit(UnitMetrePerSecond2));
    EXPECT_EQ(position, 44);

    // A type the table does not know is kept as stored and behaves as "not unit".
    ASSERT_TRUE(readFromBytes(unit, GoldenBytes().u32(36).i32(40).i32(4).zeros(20).u32(0)));
    EXPECT_EQ(unit.type, 40);
    EXPECT_EQ(unit.text(), "not unit");

    // A 20-byte text without a terminator never reads past its field.
    ASSERT_TRUE(readFromBytes(unit, GoldenBytes().u32(36).i32(1).i32(4).chars("ABCDEFGHIJKLMNOPQRST").u32(0)));
    EXPECT_EQ(unit.text(), "ABCDEFGHIJKLMNOPQRST");

    // The length promises 36 bytes but only 16 follow in the data, so the read must report
    // failure.
    EXPECT_FALSE(readFromBytes(unit, GoldenBytes().u32(36).i32(2).i32(4).zeros(4)));
}
