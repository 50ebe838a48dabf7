/*
 * Builds sensor texts by joining the number, unit and flag texts of the other formatters. The two
 * summaries append to what the caller's string already holds, while the axis text replaces it. The
 * angle comes last in a summary and is left out when it is not in range.
 */
#include "text/format/SensorText.h"

#include <cmath>
#include <limits>

#include "core/measure/SensorAC.h"
#include "core/measure/SensorAngle.h"
#include "core/measure/SensorDC.h"
#include "core/textfile/StringUtils.h"
#include "core/util/CodePageText.h"
#include "text/format/NumberText.h"
#include "text/format/SettingsEnumTexts.h"
#include "text/format/UnitText.h"
#include "text/lang/FillText.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/SensorDlgTexts.h"

namespace {

// Truncated toward zero; an angle that is not set (the no-value marker) or no number gives 0
// rather than an undefined conversion.
int wholeDegrees(float angle)
{
    // As a float the int maximum rounds up to 2147483648, which no longer fits an int, hence >=
    // and not >.
    if (!std::isfinite(angle) || std::fabs(angle) >= static_cast<float>(std::numeric_limits<int>::max())) {
        return 0;
    }
    return static_cast<int>(angle);
}

void appendAngle(std::wstring& out, float angle)
{
    if (k6200::angleInRange(angle)) {
        out += L", " + angleOrUndefText(&angle) + L"°";
    }
}

} // namespace

void writeSensorAxisText(std::wstring& out, std::string_view utf8Name, int axis)
{
    const std::wstring name = fromUtf8Text(utf8Name);
    out = name;
    if (axis < 1 || axis > 5) {
        return;
    }
    // An unnamed sensor gets no leading blank: an empty name with axis 1 gives "A".
    appendBlankIfNotEmpty(out);
    if (axis >= 3) {
        out += withoutTriaxText(name);
    }
    // Axis 4 picks index 3, 'Y', so "Pump" becomes "Pump triax Y" and "Pump TRIAX" becomes "Pump
    // TRIAX Y".
    out += L"ABXYZ"[axis - 1];
}

std::wstring withoutTriaxText(std::wstring_view name)
{
    std::wstring lower(name);
    // Lowers a copy for the search, so the caller's name keeps its case.
    lowerFirst(lower, lower.size());
    return lower.find(L"triax") == std::wstring::npos ? L"triax " : L"";
}

void acSensorSummaryText(std::wstring& out, const k6200::SensorAC& sensor)
{
    out += floatText(&sensor.sensitivity) + L" mV / " + unitText(&sensor.unit) + L", " + SensorDlgTexts.Icp.str() + L" "
        + onOffText(&sensor.icp);
    appendAngle(out, sensor.angle);
}

void dcSensorSummaryText(std::wstring& out, const k6200::SensorDC& sensor)
{
    out += floatText(&sensor.sensitivity) + L" mV / " + unitText(&sensor.unit) + L", " + floatText(&sensor.offset)
        + L" mV";
    appendAngle(out, sensor.angle);
}

void appendBlankIfNotEmpty(std::wstring& text)
{
    if (!text.empty()) {
        text += L' ';
    }
}

std::wstring sensorPositionsErrorText(float angleA, float angleB)
{
    // The fraction is cut and not rounded: 89.9 shows as 89.
    return fillText(MessagesTexts.SensorPositionsError, wholeDegrees(angleA), wholeDegrees(angleB));
}
