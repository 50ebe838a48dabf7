/*
 * Works out the number that turns sensor samples into the output unit, and how many integrations
 * lie between the two units. The constructor does it all in order: it relates the units, converts
 * the requested amplitude to the sensor's unit, finds the sensitivity and divides the factor by
 * it. Each failure sets errorText and returns early, leaving the factor unfinished, so errorText
 * has to be looked at before the other fields are used.
 */
#include "device/calibration/SensitivityLookup.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <locale>
#include <sstream>

#include "core/textfile/StringUtils.h"
#include "core/util/Printf.h"
#include "platform/FsPath.h"
#include "platform/RegularFile.h"
#include "platform/WideText.h"
#include "signal/detect/SpectrumScaling.h"

namespace {

// Units relate only within one group. Acceleration has order 0, velocity -1 and displacement -2,
// so a difference of two orders is the number of integrations between them. The micrometre appears
// in both spellings.
constexpr std::array<UnitRelationEntry, 10> unitRelationTable { {
    { L"V", L"V", 1.0, 0 },
    { L"mV", L"V", 0.001, 0 },
    { L"g", L"m/s2", 9.81, 0 },
    { L"m/s2", L"m/s2", 1.0, 0 },
    { L"mm/s", L"m/s2", 0.001, -1 },
    { L"um", L"m/s2", 0.000001, -2 },
    { L"\u00B5m", L"m/s2", 0.000001, -2 },
    { L"in/s", L"m/s2", 0.0254, -1 },
    { L"mil", L"m/s2", 0.0000254, -2 },
    { L"???", L"???", 1.0, 0 },
} };

std::wstring_view trimmed(std::wstring_view text)
{
    constexpr std::wstring_view white = L" \t\r\n\v\f";
    const size_t first = text.find_first_not_of(white);
    // Text of white space only has no first character, and substr would throw on npos.
    if (first == std::wstring_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(white) - first + 1);
}

// The system's message for the last failed call, with a line end.
std::wstring lastErrorLine(int error)
{
    return formatSystemError(error) + L"\n";
}

// Through the next ';' of the line, as ignoring up to a delimiter does.
void skipThroughSemicolon(std::istringstream& in)
{
    in.ignore(std::numeric_limits<std::streamsize>::max(), ';');
}

} // namespace

const UnitRelationEntry* findUnitRelation(std::wstring_view name)
{
    for (const UnitRelationEntry& entry : unitRelationTable) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

bool unitRelation(std::wstring_view from, std::wstring_view to, double& factor, int32_t& order)
{
    from = trimmed(from);
    to = trimmed(to);
    factor = 1.0;
    order = 0;
    // Equal texts relate even when the table does not hold them, so this test comes before the
    // search.
    if (from == to) {
        return true;
    }
    const UnitRelationEntry* first = findUnitRelation(from);
    const UnitRelationEntry* second = findUnitRelation(to);
    if (first == nullptr || second == nullptr || first->group != second->group) {
        return false;
    }
    // From g to mm/s the factor is 9.81 / 0.001 = 9810 and the order 0 - (-1) = 1, one
    // integration.
    factor = first->factor / second->factor;
    order = first->order - second->order;
    return true;
}

SensitivityLookup::SensitivityLookup(const CalibProcedureConfig::Sensor& sensor, std::wstring_view outputUnit,
    double requestedFrequency, double requestedAmplitude, const std::filesystem::path& folder)
{
    if (!unitRelation(sensor.unit, outputUnit, factor, order)) {
        errorText = L"Error unit relation";
        return;
    }
    // The lower limit keeps the power of omega below away from a frequency of zero or less.
    frequency = requestedFrequency < 0.1 ? 0.1 : requestedFrequency;
    // This needs the factor while it is still the plain unit ratio, so it must stay ahead of the
    // division by the sensitivity at the end.
    amplitude = requestedAmplitude / factor / omegaPower(order, frequency);
    tableFrequency = frequency;
    tableAmplitude = amplitude;
    sensitivity = sensor.sensitivity;
    if (!sensor.file.empty()) {
        if (!loadFile(folder / platform::fsPath(sensor.file))) {
            return;
        }
        // The frequency is chosen first and the amplitude only among that frequency's points. With
        // rows at 80 and 160 Hz a request for 120 Hz takes 80. Both keys come from the map itself,
        // so at cannot throw.
        tableFrequency = nearestKey(table, frequency);
        const auto& amplitudes = table.at(tableFrequency);
        tableAmplitude = nearestKey(amplitudes, amplitude);
        sensitivity = amplitudes.at(tableAmplitude);
        fromTable = true;
    }
    // A sensitivity of 0 (or one so small that the factor overflows) would give an infinite
    // factor: no measurement can be scaled with it.
    if (sensitivity == 0.0 || !std::isfinite(factor / sensitivity)) {
        errorText = L"Error no sensitivities";
        return;
    }
    // A unit factor of 9810 and a sensitivity of 100 leave 98.1.
    factor /= sensitivity;
}

bool SensitivityLookup::loadFile(const std::filesystem::path& file)
{
    table.clear();
    std::string bytes;
    const int failure = platform::readRegularFile(file, maxFileBytes, bytes);
    if (failure != 0) {
        errorText = L"Error open sensitivities\n"
            + (failure == ENOENT ? lastErrorLine(failure)
                                 : platform::fromUtf8(platform::readFailureText(failure, maxFileBytes)) + L"\n");
        return false;
    }
    std::istringstream in(bytes);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream fields(line);
        // The classic locale makes the decimal sign a point, whatever locale the program runs in.
        fields.imbue(std::locale::classic());
        double f = 0.0, a = 0.0, s = 0.0;
        fields >> f;
        skipThroughSemicolon(fields);
        fields >> a;
        skipThroughSemicolon(fields);
        fields >> s;
        // Reading a number up to the very end of the line sets the end flag, so the last field
        // needs a character after it: "80;10;100;" passes and "80;10;100" fails. An empty line
        // fails too, and one bad line drops the whole table.
        if (!fields.good()) {
            table.clear();
            errorText = printfText(L"Error format sensitivities (line %d)", number);
            return false;
        }
        // A later line with the same frequency and amplitude replaces the earlier one.
        table[f][a] = s;
    }
    if (table.empty()) {
        errorText = L"Error no sensitivities";
        return false;
    }
    return true;
}
