/*
 * Formats measured values, frequencies and integers, mostly with a fixed number of decimals that
 * some forms then trim. Values that cannot be shown are sorted out before formatting: a null
 * pointer gives AbsentValueText and an unavailable number gives NoValueText. Band and integer
 * frequencies are scaled to the display unit in use, while the power frequency takes its factor
 * from the caller.
 */
#include "text/format/FixedNumberText.h"

#include <cfloat>
#include <cmath>

#include "core/settings/GlobalSettings.h"
#include "core/units/DisplayUnits.h"
#include "core/util/AbsentValueText.h"
#include "core/util/AxisLabelText.h"
#include "core/util/Printf.h"
#include "text/format/ReturnedText.h"
#include "text/sections/GlobalDlgTexts.h"
#include "text/sections/MeasDlgTexts.h"

namespace {

// The fixed forms that show "-" for every value from the largest float on.
bool fromFloatMarker(double value)
{
    // NaN compares false with everything, so it needs the isfinite test. A float holding FLT_MAX
    // keeps its exact value as a double and is caught by >=. The limit is one-sided: large
    // negative values are still printed.
    return !std::isfinite(value) || value >= FLT_MAX;
}

std::wstring trimmedFixed(double value, int decimals)
{
    std::wstring text = printfText(L"%.*f", decimals, value);
    trimFixedText(text);
    return text;
}

} // namespace

std::wstring fixed2Text(double value)
{
    return fromFloatMarker(value) ? std::wstring(NoValueText) : printfText(L"%.2f", value);
}

std::wstring fixed3Text(double value)
{
    return isUnavailableNumber(value) ? std::wstring(NoValueText) : printfText(L"%.3f", value);
}

void writeFixed3TrimmedText(std::wstring& out, double value)
{
    out = fromFloatMarker(value) ? std::wstring(NoValueText) : trimmedFixed(value, 3);
}

std::wstring fixed3TrimmedText(double value)
{
    return returnedText(writeFixed3TrimmedText, value);
}

void writeFixed4TrimmedText(std::wstring& out, double value)
{
    out = fromFloatMarker(value) ? std::wstring(NoValueText) : trimmedFixed(value, 4);
}

std::wstring fixed4TrimmedText(double value)
{
    return returnedText(writeFixed4TrimmedText, value);
}

std::wstring coarseNumberText(double value)
{
    if (isUnavailableNumber(value)) {
        return std::wstring(NoValueText);
    }
    // Below 1 two decimals are kept, otherwise none: 0.256 gives "0.26" and 12.6 gives "13". The
    // test looks at the signed value, so -5 prints as "-5.00".
    return printfText(value < 1.0 ? L"%.2f" : L"%.0f", value);
}

std::wstring ratioText(double value)
{
    if (isUnavailableNumber(value)) {
        return std::wstring(NoValueText);
    }
    // The sign is dropped, so -2.5 and 2.5 give the same text.
    return trimmedFixed(std::fabs(value), 3) + L'x';
}

void writePhaseText(std::wstring& out, double degrees)
{
    if (isUnavailableNumber(degrees)) {
        out = NoValueText;
        return;
    }
    // With phase range 1 negative angles move up one turn: -90 shows as "+270.0". The turn is
    // added once, so the input is expected to be no lower than -360.
    if (GlobalSettings::live().phaseRange == 1 && degrees < 0.0) {
        degrees += 360.0;
    }
    out = printfText(L"%+.1f", degrees);
}

std::wstring phaseText(double degrees)
{
    return returnedText(writePhaseText, degrees);
}

void writeBandFrequencyValueText(std::wstring& out, double value, bool allowZero)
{
    // Zero is an ordinary number to the later branches, so its meaning of "no limit set" has to be
    // caught first.
    if (!allowZero && value == 0.0) {
        out = MeasDlgTexts.FminNone;
    } else if (isUnavailableNumber(value)) {
        out = NoValueText;
    } else {
        // The factor is applied after the availability test, since a scaled marker might no longer
        // be recognised as one.
        out = trimmedFixed(value * k6200::frequencyUnitFactor(), 1);
    }
}

void writeBandFrequencyText(std::wstring& out, const float* value, bool allowZero)
{
    if (value == nullptr) {
        out = AbsentValueText;
        return;
    }
    writeBandFrequencyValueText(out, *value, allowZero);
}

std::wstring bandFrequencyText(const float* value, bool allowZero)
{
    return returnedText(writeBandFrequencyText, value, allowZero);
}

void writeBandFrequencyUnitText(std::wstring& out, const float* value)
{
    // Zero is allowed, so it shows as a number with its unit rather than as the text for none. The
    // unit name is also appended when the value is missing or unavailable.
    writeBandFrequencyText(out, value, true);
    out += k6200::frequencyUnitName();
}

std::wstring bandFrequencyUnitText(const float* value)
{
    return returnedText(writeBandFrequencyUnitText, value);
}

void writeFrequencyIntText(std::wstring& out, const uint32_t* value)
{
    if (value == nullptr) {
        out = AbsentValueText;
        return;
    }
    const double factor = k6200::frequencyUnitFactor();
    // In the base unit the integer is printed exactly. With another factor one decimal is kept
    // before trimming: 25 at a factor of 0.5 gives "12.5".
    out = factor == 1.0 ? printfText(L"%u", *value) : trimmedFixed(*value * factor, 1);
}

std::wstring frequencyIntText(const uint32_t* value)
{
    return returnedText(writeFrequencyIntText, value);
}

void writePowerFrequencyText(std::wstring& out, const double* value, double factor)
{
    if (value == nullptr) {
        out = AbsentValueText;
    } else if (!(*value > 0.0)) {
        out = GlobalDlgTexts.PowerFrequencyUndef;
    } else if (isUnavailableNumber(*value * factor)) {
        out = NoValueText;
    } else {
        out = trimmedFixed(*value * factor, 5);
    }
}

std::wstring powerFrequencyText(const double* value, double factor)
{
    return returnedText(writePowerFrequencyText, value, factor);
}

std::wstring intText(int32_t value)
{
    return printfText(L"%d", value);
}

void writeIntOrUnknownText(std::wstring& out, const int32_t* value)
{
    out = value ? intText(*value) : std::wstring(AbsentValueText);
}

std::wstring intOrUnknownText(const int32_t* value)
{
    return returnedText(writeIntOrUnknownText, value);
}

void writeUintOrUnknownText(std::wstring& out, const uint32_t* value)
{
    // %u keeps values above 2147483647 positive, which %d would show as negative.
    out = value ? printfText(L"%u", *value) : std::wstring(AbsentValueText);
}

std::wstring uintOrUnknownText(const uint32_t* value)
{
    return returnedText(writeUintOrUnknownText, value);
}

void writePercentText(std::wstring& out, const uint8_t* value)
{
    // The byte is printed as it is, without a cap at 100: 50 gives "50%" and 120 gives "120%".
    out = value ? printfText(L"%u%%", *value) : std::wstring(AbsentValueText);
}
