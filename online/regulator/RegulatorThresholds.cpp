#include "online/regulator/RegulatorThresholds.h"

#include <optional>
#include <string>

#include "core/settings/NumberText.h"
#include "core/textfile/StringUtils.h"
#include "core/units/StandardUnits.h"
#include "core/units/UnitConversion.h"
#include "online/config/OnlineQueueCfg.h"

namespace k6200 {

namespace {

// The unit's 8-bit text as the settings files spell it (the micro sign is the same character).
std::wstring unitText(const Unit& unit)
{
    std::wstring text;
    for (unsigned char c : unit.text()) {
        text += static_cast<wchar_t>(c);
    }
    return text;
}

std::optional<double> listedNumber(std::wstring_view list, std::wstring_view text)
{
    std::vector<std::wstring> pairs;
    splitText(list, L";", pairs);
    for (const std::wstring& pair : pairs) {
        size_t comma = pair.find(L',');
        if (comma != std::wstring::npos && pair.substr(0, comma) == text) {
            if (auto number = parseLeadingDouble(std::wstring_view(pair).substr(comma + 1))) {
                return number;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<double> parseRelativeSteps(std::wstring_view text)
{
    std::vector<std::wstring> pieces;
    splitText(text, L",", pieces);
    std::vector<double> steps;
    for (const std::wstring& piece : pieces) {
        if (auto value = parseLeadingDouble(piece); value && *value > 0.0) {
            steps.push_back(*value);
        }
    }
    // Without a step the regulator could not adapt; the defaults stand in for a list that names none.
    if (steps.empty() && text != RegulatorSettings().relativeSteps) {
        return parseRelativeSteps(RegulatorSettings().relativeSteps);
    }
    return steps;
}

double thresholdForUnit(std::wstring_view list, const Unit* unit)
{
    if (unit == nullptr) {
        return 0.0;
    }
    if (auto number = listedNumber(list, unitText(*unit))) {
        return *number;
    }
    // Else the first unit the list names that the value converts to.
    for (const Unit& candidate : standardUnits()) {
        double factor = 0.0;
        double offset = 0.0;
        if (!unitLinearConversion(&candidate, unit, factor, offset)) {
            continue;
        }
        if (auto number = listedNumber(list, unitText(candidate))) {
            return *number * factor;
        }
    }
    return 0.0;
}

} // namespace k6200
