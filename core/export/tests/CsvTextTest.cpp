/*
 * Pins down, character by character, how numbers, times and whole lines are written as CSV text.
 * The information line ends in a bare "\n" and the data lines in "\r\n", a difference that readers
 * of the files rely on to tell them apart. A missing value is written as NaN and keeps its column,
 * whereas a missing column disappears together with its separator.
 */
#include "core/export/CsvText.h"

#include <gtest/gtest.h>

#include "core/units/Unit.h"
#include "core/util/NoValue.h"
#include "core/export/tests/ExportFixture.h"

using export_testing::timeOf;

namespace {

} // namespace

TEST(CsvText, Numbers)
{
    EXPECT_EQ(csvNumber(0), "0");
    EXPECT_EQ(csvNumber(997.5), "997.5");
    // Eight significant digits with trailing zeros dropped. The exponent form appears once the
    // whole part needs more than eight digits, as in the next check, or for very small values.
    EXPECT_EQ(csvNumber(1.0 / 3.0), "0.33333333");
    EXPECT_EQ(csvNumber(-123456789.0), "-1.2345679e+08");
    EXPECT_EQ(csvNumber(1e-9), "1e-09");
    EXPECT_EQ(csvTimeText(timeOf(2017, 2, 3, 14, 5, 9, 250)), "2017-02-03 14:05:09.250");
}

TEST(CsvText, InformationLine)
{
    const k6200::Unit mmPerS(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    CsvInfo info;
    info.computerName = "ORV-7";
    info.channels = "1,2";
    info.exportLength = 400;
    info.resolution = 2.5;
    info.unit = &mmPerS;
    info.time = timeOf(2017, 2, 3, 14, 5, 9, 0);
    info.speed = 24.6;
    info.speedUnit = k6200::UnitHertz;
    EXPECT_EQ(csvInfoLine(info), "u:ORV-7;ch:1,2;n:400;d:2.5;eu:mm/s;t:2017-02-03 14:05:09.000;s:24.6;\n");

    // Fields without a value are left out; a speed is written only with its unit and when known.
    info.exportLength = 0;
    info.resolution = 0;
    info.unit = nullptr;
    info.speed = 24.6;
    // The speed is known here but has no unit; the next case is the reverse. Both give "s:-".
    info.speedUnit = 0;
    EXPECT_EQ(csvInfoLine(info), "u:ORV-7;ch:1,2;t:2017-02-03 14:05:09.000;s:-;\n");
    info.speed = kNoValue;
    info.speedUnit = k6200::UnitHertz;
    EXPECT_EQ(csvInfoLine(info), "u:ORV-7;ch:1,2;t:2017-02-03 14:05:09.000;s:-;\n");
    // 1 / 25600 is exactly 0.0000390625, so no digits are lost. The resolution is written although
    // the length is still left out.
    info.resolution = 1.0 / 25600;
    EXPECT_EQ(csvInfoLine(info), "u:ORV-7;ch:1,2;d:3.90625e-05;t:2017-02-03 14:05:09.000;s:-;\n");
}

TEST(CsvText, DataLines)
{
    const double samples[] = { 0.5, -0.25 };
    const uint8_t flags[] = { 1, 0 };
    // There are four column slots, and a null one is skipped. The last argument of csvArrayLine
    // picks the element within the columns and flags.
    const double* const timeColumns[4] = { samples, nullptr, nullptr, nullptr };
    EXPECT_EQ(csvArrayLine(0.0, timeColumns, flags, 0), "0;0.5;1\r\n");
    EXPECT_EQ(csvArrayLine(1.0 / 25600, timeColumns, flags, 1), "3.90625e-05;-0.25;0\r\n");

    // Only the columns that exist, in their order.
    const double phases[] = { 90, 180 };
    const double* const gapped[4] = { samples, nullptr, phases, nullptr };
    EXPECT_EQ(csvArrayLine(997.5, gapped, nullptr, 1), "997.5;-0.25;180\r\n");

    EXPECT_EQ(csvOctaveLine("31.5", 0.125), "31.5;0.125\r\n");
    EXPECT_EQ(csvOrderLine("0.5", 1.5, kNoValue), "0.5;1.5;NaN\r\n");
    EXPECT_EQ(csvOrderLine("10", kNoValue, -45), "10;NaN;-45\r\n");

    const FILETIME time = timeOf(2020, 12, 31, 23, 59, 59, 999);
    const double speeds[] = { 25 };
    const double a[] = { 1.25 };
    const double b[] = { -3 };
    const double* const values[] = { a, b };
    EXPECT_EQ(csvTrendLine(time, speeds, values, 2, 0), "2020-12-31 23:59:59.999;25;1.25;-3\r\n");
    // Without speeds the column is dropped, and a count of 1 leaves out b.
    EXPECT_EQ(csvTrendLine(time, nullptr, values, 1, 0), "2020-12-31 23:59:59.999;1.25\r\n");
}
