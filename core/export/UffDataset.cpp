/*
 * Lays out one dataset 58 as fixed-column text through a UffWriter. Calls must run in the order
 * writeUffIdLines, writeUffFunction, writeUffEnd, because each one appends to the same writer. The
 * axis helpers turn a unit into the type code and labels that writeUffFunction later puts in its
 * axis records. File failures are not returned here but stay in the writer's error code.
 */
#include "core/export/UffDataset.h"

#include "core/export/UffWriter.h"
#include "core/units/Unit.h"
#include "core/util/Printf.h"

namespace {

constexpr int32_t datasetNumber = 58;
constexpr int32_t ordinateReal = 2;
constexpr int32_t ordinateComplex = 5;
constexpr int32_t evenSpacing = 1;
// Six reals of 13 columns take 78 of the line's 80; a complex pair is two such reals, so three
// pairs fill the same width.
constexpr int realsPerLine = 6;
constexpr int pairsPerLine = 3;

void writeDelimiter(UffWriter& writer)
{
    writer.addInt(-1, 6);
    writer.endLine();
}

void writeTextLine(UffWriter& writer, const std::string& text)
{
    writer.addText(text, UffWriter::lineWidth);
    writer.endLine();
}

void writeAxis(UffWriter& writer, const UffAxis& axis)
{
    writer.addInt(axis.dataType, 10);
    writer.addInt(0, 5);
    writer.addInt(0, 5);
    writer.addInt(0, 5);
    writer.addBlank();
    writer.addText(axis.label, 20);
    writer.addBlank();
    writer.addText(axis.units, 20);
    writer.endLine();
}

} // namespace

int32_t uffOrdinateDataType(const k6200::Unit* unit, bool excitation)
{
    if (unit == nullptr) {
        return 1;
    }
    switch (unit->quantity()) {
    case k6200::QuantityLength:
        return 8;
    case k6200::QuantityVelocity:
        return 11;
    case k6200::QuantityAcceleration:
        return 12;
    case k6200::QuantityTemperature:
        return 5;
    case k6200::QuantityFrequency:
        return 19;
    case k6200::QuantityMass:
        return 16;
    case k6200::QuantityTime:
        return 17;
    case k6200::QuantityPressure:
        return 15;
    case k6200::QuantityForce:
        return excitation ? 13 : 9;
    default:
        return 1;
    }
}

UffAxis uffOrdinateAxis(std::string label, const k6200::Unit* unit, bool excitation, bool rms)
{
    // The units label starts empty rather than as the default "NONE", so an axis without a unit
    // shows blanks there.
    UffAxis axis { uffOrdinateDataType(unit, excitation), std::move(label), {} };
    if (unit != nullptr) {
        axis.units = unit->text() + (rms ? " RMS" : "");
    }
    return axis;
}

std::string uffDateText(const FILETIME& time)
{
    static constexpr const char* months[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    SYSTEMTIME t {};
    fileTimeToSystemTime(time, t);
    // A month outside 1 to 12, such as the 0 of the cleared t, becomes January, which keeps the
    // index inside the array.
    const char* month = (t.wMonth >= 1 && t.wMonth <= 12) ? months[t.wMonth - 1] : months[0];
    return printfText("%02d-%s-%02d %02d:%02d:%02d", t.wYear % 100, month, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

void writeUffIdLines(UffWriter& writer, const std::string& description, const FILETIME& time)
{
    writeDelimiter(writer);
    writer.addInt(datasetNumber, 6);
    writer.endLine();
    writeTextLine(writer, description);
    writeTextLine(writer, "NONE");
    const std::string date = uffDateText(time);
    // The width is the text's own length, so this line ends after the date, while the other ID
    // lines are padded to 80 columns.
    writer.addText(date, static_cast<int>(date.size()));
    writer.endLine();
    writeTextLine(writer, "NONE");
    writeTextLine(writer, "NONE");
}

void writeUffFunction(UffWriter& writer, const UffFunction& function)
{
    // Record 6: function type and identification; response and reference entities are not named.
    writer.addInt(function.functionType, 5);
    writer.addInt(0, 10);
    writer.addInt(0, 5);
    writer.addInt(0, 10);
    // The fields above take 30 columns and each entity 25 (1 + 10 + 10 + 4), so the record fills
    // exactly 80; widening any field would cut the last one.
    for (int entity = 0; entity < 2; ++entity) {
        writer.addBlank();
        writer.addText("NONE", 10);
        writer.addInt(0, 10);
        writer.addInt(0, 4);
    }
    writer.endLine();

    // Record 7: data form.
    writer.addInt(function.complex ? ordinateComplex : ordinateReal, 10);
    writer.addInt(static_cast<int32_t>(function.count), 10);
    writer.addInt(evenSpacing, 10);
    writer.addReal(function.xMinimum);
    writer.addReal(function.xIncrement);
    writer.addReal(0);
    writer.endLine();

    writeAxis(writer, function.abscissa);
    writeAxis(writer, function.numerator);
    writeAxis(writer, function.denominator);
    // The format has a fourth axis record, unused by these functions: type 0 with both labels
    // "NONE".
    writeAxis(writer, UffAxis {});

    // Record 12: the data, whole lines of six values or three complex pairs.
    const int perLine = function.complex ? pairsPerLine : realsPerLine;
    for (uint32_t i = 0; i < function.count; ++i) {
        writer.addReal(function.real[i]);
        if (function.complex) {
            writer.addReal(function.imaginary[i]);
        }
        // The second condition ends a partly filled last line: 8 reals give lines of 6 and 2, and
        // 4 complex pairs give lines of 3 and 1. A count of 0 writes no data line.
        if ((i + 1) % perLine == 0 || i + 1 == function.count) {
            writer.endLine();
        }
    }
}

void writeUffEnd(UffWriter& writer)
{
    writeDelimiter(writer);
}
