/*
 * Turns single results into CSV text, one line per call, and leaves the writing of the lines to
 * the caller. csvNumber and csvTimeText format the fields, and the line builders put these
 * together. Nothing is kept between calls, so the caller sets the order of the lines and passes
 * the row index itself.
 */
#include "core/export/CsvText.h"

#include "core/units/Unit.h"
#include "core/util/NoValue.h"
#include "core/util/Printf.h"

namespace {

constexpr const char* lineEnd = "\r\n";

std::string orderValueText(double value)
{
    return isNoValue(value) ? std::string("NaN") : csvNumber(value);
}

} // namespace

std::string csvNumber(double value)
{
    // Eight significant digits, with an exponent for large values: 123456789 becomes
    // "1.2345679e+08".
    return printfText("%.8g", value);
}

std::string csvTimeText(const FILETIME& time)
{
    SYSTEMTIME t {};
    fileTimeToSystemTime(time, t);
    return printfText("%04d-%02d-%02d %02d:%02d:%02d.%03d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond,
        t.wMilliseconds);
}

std::string csvInfoLine(const CsvInfo& info)
{
    std::string line = "u:" + info.computerName + ";ch:" + info.channels + ";";
    if (info.exportLength > 0) {
        line += printfText("n:%d;", info.exportLength);
    }
    if (info.resolution > 0) {
        line += printfText("d:%g;", info.resolution);
    }
    if (info.unit != nullptr) {
        line += "eu:" + info.unit->text() + ";";
    }
    line += "t:" + csvTimeText(info.time) + ";";
    // The "s:" field is written in either case, so a missing speed shows as "-" and not as a
    // missing field.
    if (!isNoValue(info.speed) && info.speedUnit != 0) {
        line += printfText("s:%g;", info.speed);
    } else {
        line += "s:-;";
    }
    return line + "\n";
}

std::string csvArrayLine(double x, const double* const (&columns)[4], const uint8_t* flags, uint32_t i)
{
    std::string line = csvNumber(x);
    // A null column leaves no empty field, so later values move up: x 2.5 with only the first and
    // third columns and a flag of 1 gives "2.5;a;c;1".
    for (const double* column : columns) {
        if (column != nullptr) {
            line += ';';
            line += csvNumber(column[i]);
        }
    }
    if (flags != nullptr) {
        line += printfText(";%d", flags[i]);
    }
    return line + lineEnd;
}

std::string csvOctaveLine(const std::string& label, double value)
{
    return printfText("%s;%.8g\r\n", label, value);
}

std::string csvOrderLine(const std::string& label, double amplitude, double phase)
{
    return printfText("%s;%s;%s\r\n", label, orderValueText(amplitude), orderValueText(phase));
}

std::string csvTrendLine(
    const FILETIME& time, const double* speed, const double* const* columns, uint32_t columnCount, uint32_t i)
{
    std::string line = csvTimeText(time);
    // Appended piece by piece: a text put in front of a temporary makes g++ 12 warn at -O3.
    if (speed != nullptr) {
        line += ';';
        line += csvNumber(speed[i]);
    }
    // Unlike in csvArrayLine, null is not skipped here: each of the columnCount pointers must lead
    // to more than i values.
    for (uint32_t j = 0; j < columnCount; ++j) {
        line += ';';
        line += csvNumber(columns[j][i]);
    }
    return line + lineEnd;
}
