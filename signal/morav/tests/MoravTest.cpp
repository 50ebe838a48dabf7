/*
 * Checks the chain from the rules through the record to the readout. The rule tests pin the
 * boundaries of the limit curves, the fault split and the bars; the record tests pin the byte
 * layout in both directions. The readout tests first call the free functions on hand-made records,
 * then store a record in a real data buffer and read it back as text, segments and verdict. Each
 * test builds its own objects, so their order does not matter.
 */
#include "core/buffer/DataBufferMorav.h"
#include "core/project/TreeNode.h"
#include "core/units/Unit.h"
#include "core/util/NoValue.h"
#include "signal/morav/MoravReadout.h"
#include "signal/morav/MoravRecord.h"
#include "signal/morav/MoravRules.h"
#include "testing/GoldenBytes.h"
#include "text/sections/MoravTexts.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <vector>

TEST(MoravRules, LimitCurves)
{
    struct Case {
        MoravCurve curve;
        double rpm;
        double limit;
    };
    // The speeds sit on and just past the row bounds, where a wrong comparison would show. At 400
    // the flat row gives 0.15, while the sloped row would give 0.1508; at 2300 the sloped row
    // gives 2.4821, while the next would give 2.5.
    const Case cases[] = {
        { MoravCurve::Velocity, 1500, 0.001227 * 1500 - 0.34 }, // 1.4995
        { MoravCurve::Acceleration, 1500, 0.000204 * 1500 + 0.068 }, // 0.374
        { MoravCurve::Velocity, 400, 0.15 },
        { MoravCurve::Velocity, 400.5, 0.001227 * 400.5 - 0.34 },
        { MoravCurve::Velocity, 2300, 0.001227 * 2300 - 0.34 },
        { MoravCurve::Velocity, 2301, 2.5 },
        { MoravCurve::Acceleration, 7000, 0.000204 * 7000 + 0.068 },
        { MoravCurve::Acceleration, 9000, 1.5 },
        { MoravCurve::Velocity, 40000, 2.5 }, // beyond the last bound: the last row
        { MoravCurve::Acceleration, 0, 0.15 },
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(moravLimit(c.curve, c.rpm), c.limit) << static_cast<int>(c.curve) << " " << c.rpm;
    }
}

TEST(MoravRules, FaultEnergies)
{
    struct Case {
        double a, b, c, d;
        double unbalance, misalignment, looseness, other;
    };
    // The first four numbers are the energies a to d, the last four the expected unbalance,
    // misalignment, looseness and other. In the third row b + c = 0.5 is below 9 / 9 = 1, so
    // unbalance takes the total 9.5, and other is 12 - 9.5 = 2.5.
    const Case cases[] = {
        { 9, 1, 0, 10, 9, 0, 10, 0 }, // g = a / 9: unbalance a and looseness T
        { 1, 2, 0, 3, 0, 3, 0, 0 }, // b > a: misalignment takes T
        { 9, 0.5, 0, 12, 9.5, 0, 0, 2.5 }, // g < a / 9: all unbalance; the rest is other
        { 9, 5, 1, 15, 9, 6, 15, 0 }, // b > 4a / 9: misalignment g
        { 0, 0, 0, 0, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        const MoravFaults f = moravFaultEnergies(c.a, c.b, c.c, c.d);
        EXPECT_DOUBLE_EQ(f.unbalance, c.unbalance) << c.a << " " << c.b << " " << c.c;
        EXPECT_DOUBLE_EQ(f.misalignment, c.misalignment) << c.a << " " << c.b << " " << c.c;
        EXPECT_DOUBLE_EQ(f.looseness, c.looseness) << c.a << " " << c.b << " " << c.c;
        EXPECT_DOUBLE_EQ(f.other, c.other) << c.a << " " << c.b << " " << c.c;
    }
}

TEST(MoravRules, BarsAgainstThreeLimits)
{
    const double limit = moravLimit(MoravCurve::Velocity, 1500);
    // moravBar truncates, so the exact 85 also requires that the product does not round to just
    // below it.
    EXPECT_EQ(moravBar(limit, 3 * limit), 85);
    EXPECT_EQ(moravBar(2 * limit, 3 * limit), 170);
    EXPECT_EQ(moravBar(3 * limit, 3 * limit), 255);
    EXPECT_EQ(moravBar(10 * limit, 3 * limit), 255);
    EXPECT_EQ(moravBar(0.0, 3 * limit), 0);
    EXPECT_EQ(moravBar(0.0, 0.0), 0);
}

TEST(MoravRecord, BytesAtTheirOffsets)
{
    MoravRecord record;
    record.value2 = 0.25;
    record.value1 = 3.0;
    // The bars are numbered in byte order, not in the order of the faults' doubles, so that the
    // loop over bytes 16 to 21 exposes any swapped pair.
    record.barValue1 = 1;
    record.barValue2 = 2;
    record.barUnbalance = 3;
    record.barLooseness = 4;
    record.barMisalignment = 5;
    record.barOther = 6;
    record.limit1 = 1.4995;
    record.limit2 = 0.374;
    record.unbalance = 2.5;
    record.misalignment = 1.5;
    record.looseness = 0.5;
    record.other = 0.125;
    MoravRecord::Bytes bytes {};
    record.write(bytes);
    // Decodes the bytes without MoravRecord::read, so an error that write and read made alike
    // would still be found.
    auto doubleAt = [&bytes](size_t offset) {
        uint64_t bits = 0;
        for (size_t b = 0; b < 8; ++b) {
            bits |= uint64_t { bytes[offset + b] } << (8 * b);
        }
        return std::bit_cast<double>(bits);
    };
    EXPECT_EQ(doubleAt(0), 0.25);
    EXPECT_EQ(doubleAt(8), 3.0);
    for (uint8_t b = 0; b < 6; ++b) {
        EXPECT_EQ(bytes[16 + b], b + 1);
    }
    EXPECT_EQ(doubleAt(22), 1.4995);
    EXPECT_EQ(doubleAt(30), 0.374);
    EXPECT_EQ(doubleAt(38), 2.5);
    EXPECT_EQ(doubleAt(46), 1.5);
    EXPECT_EQ(doubleAt(54), 0.5);
    EXPECT_EQ(doubleAt(62), 0.125);
    // The test never sets reserved or reservedByte; these two values come from the constructor and
    // the member default.
    EXPECT_EQ(doubleAt(70), kNoValue);
    EXPECT_EQ(bytes[78], 0);
    // 0.25 little-endian: 3FD0 0000 0000 0000.
    EXPECT_EQ(bytes[7], 0x3F);
    EXPECT_EQ(bytes[6], 0xD0);
    const MoravRecord back = MoravRecord::read(bytes);
    EXPECT_EQ(back.barMisalignment, 5);
    EXPECT_EQ(back.other, 0.125);
    EXPECT_EQ(back.reserved, kNoValue);
}

TEST(MoravRecord, GoldenImageBothWays)
{
    // The 79 bytes spelled out from the layout: two values, six bars, two limits, four faults, the
    // reserved no-value and its zero byte.
    const std::vector<uint8_t> golden = testing_support::GoldenBytes()
                                            .f64(0.5)
                                            .f64(2.25)
                                            .u8(85)
                                            .u8(170)
                                            .u8(60)
                                            .u8(20)
                                            .u8(0)
                                            .u8(255)
                                            .f64(1.4995)
                                            .f64(0.374)
                                            .f64(2.0)
                                            .f64(0.0)
                                            .f64(0.75)
                                            .f64(0.625)
                                            .f64(kNoValue)
                                            .u8(0);
    // The size has to be asserted before the copy: a longer golden image would run past the fixed
    // array, a shorter one would leave zeros at its end.
    ASSERT_EQ(golden.size(), MoravRecord::bytes);
    MoravRecord::Bytes image {};
    std::copy(golden.begin(), golden.end(), image.begin());
    const MoravRecord record = MoravRecord::read(image);
    EXPECT_EQ(record.value2, 0.5);
    EXPECT_EQ(record.value1, 2.25);
    EXPECT_EQ(record.barValue1, 85);
    EXPECT_EQ(record.barValue2, 170);
    EXPECT_EQ(record.barUnbalance, 60);
    EXPECT_EQ(record.barLooseness, 20);
    EXPECT_EQ(record.barMisalignment, 0);
    EXPECT_EQ(record.barOther, 255);
    EXPECT_EQ(record.limit1, 1.4995);
    EXPECT_EQ(record.limit2, 0.374);
    EXPECT_EQ(record.unbalance, 2.0);
    EXPECT_EQ(record.misalignment, 0.0);
    EXPECT_EQ(record.looseness, 0.75);
    EXPECT_EQ(record.other, 0.625);
    EXPECT_EQ(record.reserved, kNoValue);
    MoravRecord::Bytes written {};
    record.write(written);
    // Comparing the whole image covers each byte, including those that no field check above would
    // notice.
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), golden);
}

TEST(MoravRecord, BarsOfTheValues)
{
    MoravRecord record;
    record.limit1 = 1.0;
    record.limit2 = 0.5;
    record.value1 = 1.0;
    record.value2 = 1.0;
    record.unbalance = 0.5;
    record.misalignment = 3.0;
    // The full scales are 3.0 for the velocity and 1.5 for the acceleration. Hence value2 = 1.0
    // gives 170, though the equal value1 gives 85. The unbalance gives 0.5 / 3 * 255 = 42.5, cut
    // to 42, and the looseness left at 0 gives no bar.
    record.computeBars();
    EXPECT_EQ(record.barValue1, 85);
    EXPECT_EQ(record.barValue2, 170);
    EXPECT_EQ(record.barUnbalance, 42);
    EXPECT_EQ(record.barMisalignment, 255);
    EXPECT_EQ(record.barLooseness, 0);
}

TEST(MoravReadouts, SegmentsDistributionAndVerdict)
{
    EXPECT_EQ(moravSegments(0), 0);
    EXPECT_EQ(moravSegments(1), 1);
    // 85 * 20 / 255 is 6 in integers, and one more makes 7. The same sum would give 21 for a bar
    // of 255, so the last expectation pins the cap at 20.
    EXPECT_EQ(moravSegments(85), 7);
    EXPECT_EQ(moravSegments(255), 20);

    MoravRecord record;
    record.value1 = 2.0;
    // The shares go by squares: 2 for unbalance, 1 for misalignment and 1 for other add up to
    // value1 squared, 4.
    record.unbalance = std::sqrt(2.0);
    record.misalignment = 1.0;
    record.other = 1.0;
    // v1^2 = 4, O = 1, U + M = 3: k = 1; unbalance 50 %, misalignment 25 %, other the rest.
    const MoravDistribution shares = moravDistribution(record);
    EXPECT_NEAR(shares.unbalance, 50.0, 1e-9);
    EXPECT_NEAR(shares.misalignment, 25.0, 1e-9);
    EXPECT_NEAR(shares.looseness, 0.0, 1e-9);
    EXPECT_NEAR(shares.other, 25.0, 1e-9);
    // Only the overall is cleared while the faults stay, so the share must come out as 0 and not
    // as the result of a division by zero.
    record.value1 = 0.0;
    EXPECT_EQ(moravDistribution(record).other, 0.0);

    struct Case {
        uint8_t bar1, bar2;
        double limit1, unbalance, misalignment, looseness, other;
        std::wstring expected;
    };
    const std::wstring ok = MoravTexts.ConditionOk;
    const std::wstring warning = MoravTexts.ConditionWarning;
    const std::wstring danger = MoravTexts.ConditionDanger;
    // value1 and value2 stay 0 in these records, so the condition has to come from the bars: 85
    // stands for a value at its limit and 170 for twice the limit. The fault line depends on the
    // fault values and limit1 as well, and the bearing line follows the second bar.
    const Case cases[] = {
        { 84, 84, 1, 0, 0, 0, 0, ok },
        { 85, 0, 1, 2, 0, 0, 0, warning }, // at the limit: a warning, no fault yet
        { 86, 0, 1, 2, 0, 0, 0, warning + L"\n" + MoravTexts.Unbalance.str() },
        { 170, 0, 1, 2, 2, 3, 0, danger + L"\n" + MoravTexts.Looseness.str() },
        { 170, 0, 1, 2, 2, 0, 0, danger + L"\n" + MoravTexts.Unbalance.str() }, // ties keep the first
        { 100, 0, 3, 2, 2, 0, 0, warning }, // the limit itself is the largest: no fault line
        { 0, 86, 1, 0, 0, 0, 0, warning + L"\n" + MoravTexts.BearingFailure.str() },
        { 200, 200, 1, 0, 0, 0, 5, danger + L"\n" + MoravTexts.Other.str() + L"\n" + MoravTexts.BearingFailure.str() },
    };
    for (const Case& c : cases) {
        MoravRecord r;
        r.barValue1 = c.bar1;
        r.barValue2 = c.bar2;
        r.limit1 = c.limit1;
        r.unbalance = c.unbalance;
        r.misalignment = c.misalignment;
        r.looseness = c.looseness;
        r.other = c.other;
        // The conversion to int makes a failure message print the bar as a number; a uint8_t would
        // be streamed as a character.
        EXPECT_EQ(moravVerdict(r), c.expected) << int { c.bar1 } << " " << int { c.bar2 };
    }
}

TEST(MoravReadouts, FromTheBuffer)
{
    k6200::TreeNode node;
    node.initDefaultMeasurement();
    node.content.measurement()->params = k6200::MeasParams(k6200::DataTypeMorav);
    std::unique_ptr<k6200::DataBuffer> created = k6200::CreateDataBuffer(&node);
    // static_cast checks nothing at run time, so it relies on the data type set in the node above
    // leading to a DataBufferMorav.
    auto& buffer = static_cast<k6200::DataBufferMorav&>(*created);
    MoravReadout readout(buffer);
    const k6200::Unit inchPerSecond(k6200::UnitInchPerSecond);
    readout.setVelocityUnit(&inchPerSecond, nullptr);
    // Without a result: dashes with the unit, no segments, no verdict.
    EXPECT_EQ(readout.velocityText(), L"-in/s");
    EXPECT_EQ(readout.accelerationText(), L"-");
    EXPECT_EQ(readout.segments(), (std::array<int, 6> {}));
    EXPECT_EQ(readout.verdict(), L"");
    EXPECT_EQ(readout.speed(), 0.0);

    MoravRecord record;
    // 25.4 mm/s is one inch per second, hence the text that starts with 1. The limit is half of
    // that, so the bar is 25.4 / 38.1 * 255 = 170.
    record.value1 = 25.4;
    record.value2 = 0.0;
    record.limit1 = 25.4 / 2;
    record.limit2 = 1.0;
    record.computeBars();
    ResultHeader header;
    header.speed = 25.0;
    header.isoZone = 3;
    {
        // The lock covers both the write into the block and storeResult, and its scope ends before
        // the readout is asked for anything.
        std::lock_guard lock(buffer);
        record.write(buffer.block);
        buffer.storeResult(header, true);
    }
    EXPECT_EQ(readout.velocityText().substr(0, 1), L"1");
    EXPECT_NE(readout.velocityText().find(L"in/s"), std::wstring::npos);
    // A result is present now, yet an acceleration of 0 is still expected as a dash.
    EXPECT_EQ(readout.accelerationText(), L"-");
    // 170 * 20 / 255 is 13 in integers, so 14 segments are lit.
    EXPECT_EQ(readout.segments()[0], 1 + 170 * 20 / 255);
    EXPECT_EQ(readout.speed(), 25.0);
    EXPECT_EQ(readout.isoZone(), 3);
    // The velocity is at twice its limit, but the fault values are all 0 and the limit is larger,
    // so no fault line follows the condition.
    EXPECT_EQ(readout.verdict(), MoravTexts.ConditionDanger.str());
}
