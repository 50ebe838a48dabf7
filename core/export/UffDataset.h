#pragma once

#include <cstdint>
#include <string>

#include "core/util/FileTime.h"

namespace k6200 {
struct Unit;
}

class UffWriter;

// The pieces of one dataset 58 (function at nodal degree of freedom) as the exports fill them.

// A data characteristics record (records 8 to 11): the axis' data type and its two labels.
struct UffAxis {
    int32_t dataType = 0;
    std::string label = "NONE";
    std::string units = "NONE";
};

// Data type of an ordinate measured in the unit; the force of an excitation (an input) differs
// from a force response. No unit gives 1 (general).
int32_t uffOrdinateDataType(const k6200::Unit* unit, bool excitation);
// An ordinate axis in the unit, the units label followed by " RMS" when asked; blank without unit.
UffAxis uffOrdinateAxis(std::string label, const k6200::Unit* unit, bool excitation, bool rms);

struct UffFunction {
    int32_t functionType = 0; // 1 time response, 4 frequency response, 6 coherence, 12 spectrum
    bool complex = false;
    uint32_t count = 0;
    double xMinimum = 0;
    double xIncrement = 0;
    UffAxis abscissa;
    UffAxis numerator;
    UffAxis denominator;
    const double* real = nullptr;
    const double* imaginary = nullptr; // complex data only
};

// "17-Feb-03 14:05:09": year modulo 100, month, day, time; no zone shift.
std::string uffDateText(const FILETIME& time);

// Lines 1 to 7: the dataset's start and its five ID lines.
void writeUffIdLines(UffWriter& writer, const std::string& description, const FILETIME& time);
// Records 6 to 12: the function's description and its data.
void writeUffFunction(UffWriter& writer, const UffFunction& function);
// The dataset's closing "-1" line.
void writeUffEnd(UffWriter& writer);
