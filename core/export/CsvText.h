#pragma once

#include <cstdint>
#include <string>

#include "core/util/FileTime.h"

namespace k6200 {
struct Unit;
}

// The lines of the CSV exports: 8-bit text, fields separated by ";", numbers "%.8g" read the same
// in any locale. The information line ends with "\n" alone, every data line with "\r\n".

std::string csvNumber(double value);
// "2017-02-03 14:05:09.250", the calendar time of the file time without zone shift.
std::string csvTimeText(const FILETIME& time);

// What the information line above a result's data tells.
struct CsvInfo {
    std::string computerName;
    std::string channels; // "1,2"
    uint32_t exportLength = 0; // left out when 0
    double resolution = 0; // left out when not above 0
    const k6200::Unit* unit = nullptr; // left out when the definition has none
    FILETIME time;
    double speed = 0;
    uint32_t speedUnit = 0; // no speed when 0
};
// "u:PC;ch:1;n:400;d:2.5;eu:mm/s;t:2017-02-03 14:05:09.000;s:-;\n"
std::string csvInfoLine(const CsvInfo& info);

// Point i of an array result: its x, then the value of each column that exists, then the flag.
std::string csvArrayLine(double x, const double* const (&columns)[4], const uint8_t* flags, uint32_t i);
// A band or order: the label and its values; a missing order value is written "NaN".
std::string csvOctaveLine(const std::string& label, double value);
std::string csvOrderLine(const std::string& label, double amplitude, double phase);

// Row i of a history trend: its time, its speed when the trend has one, its values.
std::string csvTrendLine(
    const FILETIME& time, const double* speed, const double* const* columns, uint32_t columnCount, uint32_t i);
