/*
 * Checks the text layer of the UFF export from the bottom up: UffWriter places fields into lines
 * of 80 columns, and the dataset functions use it to write a type 58 function. A test makes a file
 * through writeUffIdLines(), writeUffFunction() and writeUffEnd(), in that order, and compares the
 * lines read back. UffFunction only points at its samples, so the vectors live on until the
 * writing is done. The last tests cover the helpers for units and dates without a file.
 */
#include "core/export/UffDataset.h"
#include "core/export/UffWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/units/Unit.h"
#include "core/export/tests/ExportFixture.h"
#include "testing/TempDir.h"

using testing_support::readBytes;
using testing_support::TempDir;

using export_testing::timeOf;

namespace {

// The file's lines without their "\r\n"; a line not ended so is kept with a "<unterminated>" mark.
std::vector<std::string> fileLines(const std::filesystem::path& file)
{
    // Works on the raw bytes, so the line ends are seen exactly as they were written.
    const auto bytes = readBytes(file);
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            // The mark makes a comparison fail when the last line lacks its ending, which would
            // otherwise go unnoticed.
            lines.push_back(text.substr(start) + "<unterminated>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string padded(const std::string& text)
{
    // The text must not exceed 80 characters, since the unsigned difference would wrap.
    return text + std::string(80 - text.size(), ' ');
}

} // namespace

TEST(UffWriter, FieldsInTheirColumns)
{
    TempDir dir;
    const auto file = dir / "fields.uff";
    {
        // The writer is given no explicit close, so its scope ends before the file is read back.
        UffWriter writer;
        ASSERT_TRUE(writer.create(file));
        writer.addReal(0);
        writer.addReal(-1.5);
        writer.addReal(123.45);
        // An exponent of three digits takes up one of the two leading blanks, and the field keeps
        // its width of 13.
        writer.addReal(1e-300);
        writer.endLine();
        // Cutting keeps the leading digits, so 1234567 comes out as 1234. A number wider than its
        // field does not push the later columns along.
        writer.addInt(1234567, 4); // cut to its width
        writer.addInt(-1, 6);
        writer.addBlank();
        writer.addText("abcdef", 3);
        writer.addText("ab", 4);
        writer.endLine();
        // Seven reals reach column 91: the seventh is cut at column 80.
        for (int i = 0; i < 7; ++i) {
            // Six reals fill 78 columns. Of the seventh only its two leading blanks fit, so the
            // expected line ends in two spaces.
            writer.addReal(1);
        }
        writer.endLine();
        // The width of 100 asked for here does not override the limit of 80 columns.
        writer.addText(std::string(100, 'x'), 100);
        writer.endLine();
        writer.endLine();
    }
    const std::vector<std::string> expected {
        "  0.00000E+00 -1.50000E+00  1.23450E+02 1.00000E-300",
        "1234    -1 abcab  ",
        "  1.00000E+00  1.00000E+00  1.00000E+00  1.00000E+00  1.00000E+00  1.00000E+00  ",
        std::string(80, 'x'),
        "",
    };
    EXPECT_EQ(fileLines(file), expected);
}

TEST(UffWriter, NothingWrittenAfterTheFileFailed)
{
    TempDir dir;
    UffWriter writer;
    // The folder is missing, so create() fails. The calls after it must be harmless and must leave
    // the first error code in place.
    EXPECT_FALSE(writer.create(dir / "missing" / "a.uff"));
    EXPECT_EQ(writer.error(), 26);
    writer.addInt(1, 6);
    writer.endLine();
    EXPECT_EQ(writer.error(), 26);
}

TEST(UffDataset, SpectrumOf3200Lines)
{
    TempDir dir;
    const auto file = dir / "spectrum.uff";
    std::vector<double> amplitudes(3200, 0.0);
    // The marked values are the first and the last, so a shift at either end of the data shows.
    amplitudes[0] = -1.5;
    amplitudes[3199] = 123.45;
    const k6200::Unit mmPerS(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    UffFunction spectrum;
    spectrum.functionType = 12;
    spectrum.count = 3200;
    spectrum.xMinimum = 10;
    spectrum.xIncrement = 0.25;
    spectrum.abscissa = { 18, "Frequency", "Hz" };
    // The unit gives both the data type 11 and the text "mm/s", and the last argument adds " RMS"
    // to it.
    spectrum.numerator = uffOrdinateAxis("Amplitude", &mmPerS, false, true);
    spectrum.real = amplitudes.data();
    {
        UffWriter writer;
        ASSERT_TRUE(writer.create(file));
        writeUffIdLines(writer, "SPECTRUM ch:1 B:10-800Hz", timeOf(2017, 2, 3, 14, 5, 9));
        writeUffFunction(writer, spectrum);
        writeUffEnd(writer);
        // Asked before the writer goes out of scope, as errors are kept in it and not returned by
        // the write functions.
        EXPECT_EQ(writer.error(), 0);
    }
    const auto lines = fileLines(file);
    // 13 lines of head, 534 of data (3200 / 6 rounded up), the closing line.
    ASSERT_EQ(lines.size(), 13u + 534u + 1u);
    const std::vector<std::string> head {
        "    -1",
        "    58",
        padded("SPECTRUM ch:1 B:10-800Hz"),
        padded("NONE"),
        "17-Feb-03 14:05:09",
        padded("NONE"),
        padded("NONE"),
        "   12         0    0         0 NONE               0   0 NONE               0   0",
        "         2      3200         1  1.00000E+01  2.50000E-01  0.00000E+00",
        "        18    0    0    0 Frequency            Hz                  ",
        "        11    0    0    0 Amplitude            mm/s RMS            ",
        "         0    0    0    0 NONE                 NONE                ",
        "         0    0    0    0 NONE                 NONE                ",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 13), head);
    EXPECT_EQ(lines[13], " -1.50000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00");
    // 533 full lines hold 3198 values, which leaves two for the last line: index 3198, still 0,
    // and index 3199. A short line is not filled up with blanks.
    EXPECT_EQ(lines[13 + 533], "  0.00000E+00  1.23450E+02");
    EXPECT_EQ(lines.back(), "    -1");
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 80u);
    }
}

TEST(UffDataset, ComplexPairsThreeALine)
{
    TempDir dir;
    const auto file = dir / "frf.uff";
    const std::vector<double> real { 1, 2, 3, 4 };
    const std::vector<double> imaginary { -1, -2, -3, -4 };
    UffFunction frf;
    frf.functionType = 4;
    frf.complex = true;
    // Counts pairs, not single numbers: 4 pairs are 8 reals, so the first data line takes three
    // pairs and the second takes one.
    frf.count = 4;
    frf.xIncrement = 2;
    frf.abscissa = { 18, "Frequency", "Hz" };
    frf.real = real.data();
    frf.imaginary = imaginary.data();
    {
        UffWriter writer;
        ASSERT_TRUE(writer.create(file));
        writeUffIdLines(writer, std::string(90, 'd'), timeOf(2009, 12, 31, 23, 59, 58));
        writeUffFunction(writer, frf);
        writeUffEnd(writer);
    }
    const auto lines = fileLines(file);
    ASSERT_EQ(lines.size(), 13u + 2u + 1u);
    EXPECT_EQ(lines[2], std::string(80, 'd')); // a long description is cut at column 80
    EXPECT_EQ(lines[4], "09-Dec-31 23:59:58");
    // Type 5 marks complex values in single precision. The start is 0 because xMinimum was left at
    // its default.
    EXPECT_EQ(lines[8], "         5         4         1  0.00000E+00  2.00000E+00  0.00000E+00");
    EXPECT_EQ(lines[13], "  1.00000E+00 -1.00000E+00  2.00000E+00 -2.00000E+00  3.00000E+00 -3.00000E+00");
    EXPECT_EQ(lines[14], "  4.00000E+00 -4.00000E+00");
}

// The data type follows the physical quantity and not the unit system: inches per second give 11,
// just as mm/s does in the spectrum test.
TEST(UffDataset, OrdinateDataTypeByQuantity)
{
    using namespace k6200;
    struct Case {
        UnitTypeIdEnum type;
        bool excitation;
        int32_t dataType;
    };
    // Newton appears twice because only the excitation flag tells 13 from 9. Volt and UnitNotUnit
    // both end at the general type 1.
    const Case cases[] = {
        { UnitMetre, false, 8 },
        { UnitInchPerSecond, false, 11 },
        { UnitG, false, 12 },
        { UnitCelsius, false, 5 },
        { UnitHertz, false, 19 },
        { UnitGram, false, 16 },
        { UnitSecond, false, 17 },
        { UnitPascal, false, 15 },
        { UnitNewton, true, 13 },
        { UnitNewton, false, 9 },
        { UnitVolt, false, 1 },
        { UnitNotUnit, false, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Unit unit(c.type);
        EXPECT_EQ(uffOrdinateDataType(&unit, c.excitation), c.dataType);
    }
    // A missing unit is allowed: it counts as the general type, and an axis made from it has an
    // empty unit text.
    EXPECT_EQ(uffOrdinateDataType(nullptr, false), 1);
    const UffAxis none = uffOrdinateAxis("Y", nullptr, true, false);
    EXPECT_EQ(none.dataType, 1);
    EXPECT_EQ(none.units, "");
    const Unit g(UnitG);
    EXPECT_EQ(uffOrdinateAxis("Amplitude", &g, false, true).units, "g RMS");
}

TEST(UffDataset, DateText)
{
    EXPECT_EQ(uffDateText(timeOf(2017, 2, 3, 14, 5, 9)), "17-Feb-03 14:05:09");
    EXPECT_EQ(uffDateText(timeOf(2000, 10, 1, 0, 0, 0)), "00-Oct-01 00:00:00");
    // A time that names no date has no month: January stands in.
    EXPECT_EQ(uffDateText(FILETIME { 0, 0x80000000u }), "00-Jan-00 00:00:00");
}
