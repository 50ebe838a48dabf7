/*
 * Formats numbers with a given count of significant digits, using an exponent in steps of three
 * for large and, on request, small values. writeNumberText makes these decisions; the functions
 * after it differ in where the digits come from, whether trailing zeros go, which unit factor
 * applies and which special values are replaced by words. Pointer inputs may be null and then give
 * the absent text, which is distinct from the text for a value that exists but is not available.
 * Precisions come from the live settings on each call, so a changed setting applies to the next
 * text.
 */
#include "text/format/NumberText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "core/measure/SensorAngle.h"
#include "core/settings/GlobalSettings.h"
#include "core/textfile/StringUtils.h"
#include "core/units/DisplayUnits.h"
#include "core/util/AbsentValueText.h"
#include "core/util/AxisLabelText.h"
#include "core/util/IntegerPower.h"
#include "core/util/Printf.h"
#include "text/format/FixedNumberText.h"
#include "text/format/ReturnedText.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/RecordDlgTexts.h"
#include "text/sections/SensorDlgTexts.h"

namespace {

// More digits than a double holds would only pad with noise (and a wild setting would allocate).
constexpr int MaxDigits = 17;

int clampDigits(int digits)
{
    // A setting of -2 counts as 0 and one of 40 as 17.
    return std::clamp(digits, 0, MaxDigits);
}

// Rounds down to a multiple of 3: -4 and -5 give -6, 7 gives 6.
int engineeringExponent(int exponent)
{
    // Integer division cuts toward zero, which already rounds positive exponents down. Negative
    // ones are made positive and rounded up by the added 2: -7 gives (7 + 2) / 3 * 3 = 9, hence
    // -9, while -6 gives 8 / 3 * 3 = 6 and stays -6.
    return exponent >= 0 ? exponent / 3 * 3 : -((-exponent + 2) / 3 * 3);
}

std::wstring fixedText(double value, int decimals, bool trim)
{
    std::wstring text = printfText(L"%.*f", decimals, value);
    // Without decimals there is no fraction to trim, and zeros at the end belong to the whole
    // number.
    if (trim && decimals > 0) {
        trimFixedText(text);
    }
    return text;
}

int paramDigits()
{
    return GlobalSettings::live().precisionParams;
}

template <typename T> void writeBoundNumber(std::wstring& out, const T* value, int digits, bool trim)
{
    if (value == nullptr) {
        out = AbsentValueText;
        return;
    }
    writeNumberText(out, static_cast<double>(*value), digits, trim, true, true);
}

} // namespace

void writeNumberText(std::wstring& out, double value, int digits, bool trim, bool smallExponent, bool extraDecimals)
{
    digits = clampDigits(digits);
    // Zero must leave here, since its logarithm is minus infinity and could not be converted to an
    // int below.
    if (value == 0.0) {
        out = trim ? L"0" : fixedText(0.0, digits, false);
        return;
    }
    const double magnitude = std::fabs(value);
    if (isUnavailableNumber(magnitude)) {
        out = NoValueText;
        return;
    }
    const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    int shown = 0; // the exponent written; 0 writes none
    int decimals = digits;
    if (exponent >= 0 && exponent <= 6) {
        // Digits before the point use up the budget: 1234.5 with 5 digits has exponent 3 and keeps
        // 5 - 3 - 1 = 1 decimal. 12345 with 3 digits comes to -2, which is raised to 0 later, so
        // whole digits are never dropped.
        decimals = digits - exponent - 1;
    } else if (exponent >= 7 || (exponent <= -4 && smallExponent)) {
        shown = engineeringExponent(exponent);
        // The mantissa has one to three digits before the point. 12345678 with 5 digits has
        // exponent 7, shown as 6, which leaves 5 - 1 - 1 = 3 decimals and gives "12.346e+06".
        decimals = digits - 1 - (exponent - shown);
    } else if (exponent == -3 && extraDecimals) {
        // The two zeros after the point are made up for: 0.0012345 needs 7 decimals to show 5
        // digits. Without extraDecimals the count stays at digits, and small values lose
        // significant places.
        decimals = digits + 2;
    } else if (exponent == -2 && extraDecimals) {
        decimals = digits + 1;
    }
    decimals = std::max(decimals, 0);

    // 0 can safely mean "no exponent" because the exponent branch yields at least 6 or at most -6.
    if (shown == 0) {
        out = fixedText(value, decimals, trim);
        return;
    }
    const double mantissa = value / k6200::powInt(10.0, shown);
    out = printfText(L"%se%+03d", fixedText(mantissa, decimals, trim), shown);
}

std::wstring numberText(double value, int digits, bool trim, bool smallExponent, bool extraDecimals)
{
    return returnedText(writeNumberText, value, digits, trim, smallExponent, extraDecimals);
}

void writeStatusValueText(std::wstring& out, double value)
{
    const GlobalSettings& settings = GlobalSettings::live();
    // Trailing zeros stay, so the text keeps its decimals while a live value changes. With
    // smallNumVisible off, a value like 0.00001 shows as zeros instead of getting an exponent.
    writeNumberText(out, value, settings.precisionStatus, false, settings.smallNumVisible, false);
}

std::wstring statusValueText(double value)
{
    return returnedText(writeStatusValueText, value);
}

std::wstring graphValueText(double value)
{
    const GlobalSettings& settings = GlobalSettings::live();
    return numberText(value, settings.precisionGraph, false, settings.smallNumVisible, false);
}

std::wstring graphNumberText(double value)
{
    // Unlike graphValueText, ignores smallNumVisible and shows small values in full.
    return numberText(value, GlobalSettings::live().precisionGraph, false, true, true);
}

std::wstring frequencyText(double value, int digits, bool trim)
{
    // The factor is applied before formatting, so the digits count in the display unit and not in
    // Hz.
    return numberText(value * k6200::frequencyUnitFactor(), digits, trim, true, true);
}

void writeSpeedText(std::wstring& out, double value, int digits, bool trim)
{
    writeNumberText(out, value * k6200::speedUnitFactor(), digits, trim, true, true);
}

std::wstring speedText(double value, int digits, bool trim)
{
    return returnedText(writeSpeedText, value, digits, trim);
}

void writeParamValueText(std::wstring& out, const double* value)
{
    writeBoundNumber(out, value, paramDigits(), true);
}

std::wstring paramValueText(const double* value)
{
    return returnedText(writeParamValueText, value);
}

void writeParamFloatText(std::wstring& out, const float* value)
{
    writeBoundNumber(out, value, paramDigits(), true);
}

std::wstring paramFloatText(const float* value)
{
    return returnedText(writeParamFloatText, value);
}

void writeFloatText(std::wstring& out, const float* value)
{
    // Fixed at 5 digits, independent of the precision settings that paramFloatText follows.
    writeBoundNumber(out, value, 5, true);
}

std::wstring floatText(const float* value)
{
    return returnedText(writeFloatText, value);
}

void writeDoubleText(std::wstring& out, const double* value)
{
    writeBoundNumber(out, value, 5, true);
}

std::wstring doubleText(const double* value)
{
    return returnedText(writeDoubleText, value);
}

std::wstring positiveNumberText(double value)
{
    // NaN fails the comparison and shows as absent too.
    if (!(value >= DBL_MIN)) {
        return std::wstring(NoValueText);
    }
    return numberText(value, 3, true, true, true);
}

void writePositiveNumberText(std::wstring& out, const double* value)
{
    // Two different texts for two cases: a null pointer is an absent variable, a value that is not
    // positive is one without a usable number.
    out = value ? positiveNumberText(*value) : std::wstring(AbsentValueText);
}

std::wstring positiveNumberPtrText(const double* value)
{
    return returnedText(writePositiveNumberText, value);
}

void writePhaseShiftFrequencyText(std::wstring& out, const double* value)
{
    if (value == nullptr) {
        out = AbsentValueText;
    } else if (*value == 0.0) {
        // Measured at the running speed.
        out = CommonTexts.Speed;
        lowerFirst(out, out.size());
    } else {
        writeNumberText(out, *value * k6200::frequencyUnitFactor(), 3, true, true, true);
    }
}

std::wstring phaseShiftFrequencyText(const double* value)
{
    return returnedText(writePhaseShiftFrequencyText, value);
}

void writeRequiredTimeText(std::wstring& out, const float* minutes)
{
    // Exactly 0 means that the user ends the recording. Null skips this test and gets the absent
    // text from writeBoundNumber.
    if (minutes != nullptr && *minutes == 0.0f) {
        out = RecordDlgTexts.RequiredTimeManuallyStopped;
        return;
    }
    writeBoundNumber(out, minutes, paramDigits(), true);
}

std::wstring requiredTimeText(const float* minutes)
{
    return returnedText(writeRequiredTimeText, minutes);
}

void writeAngleOrUndefText(std::wstring& out, const float* degrees)
{
    // An angle outside the valid range marks an undefined position. Null is excluded first, as the
    // range test needs the value.
    if (degrees != nullptr && !k6200::angleInRange(*degrees)) {
        out = SensorDlgTexts.PositionUndef;
        return;
    }
    writeBoundNumber(out, degrees, paramDigits(), true);
}

std::wstring angleOrUndefText(const float* degrees)
{
    return returnedText(writeAngleOrUndefText, degrees);
}

void writeSpeedChangeText(std::wstring& out, const float* value)
{
    if (value == nullptr) {
        out = AbsentValueText;
        return;
    }
    writeSpeedText(out, *value, paramDigits(), false);
}

void writeOverLimitText(std::wstring& out, double value, const wchar_t* unitText)
{
    // Written as a negation so that NaN gives an empty text too, as do 0, negative values and a
    // missing unit.
    if (!(value > 0.0) || unitText == nullptr) {
        out.clear();
        return;
    }
    // The unit follows the number without a blank, so a caller who wants one must put it into
    // unitText.
    out = printfText(L"%s %s%s", CommonTexts.Over.str(), numberText(value, 3, true, true, true), unitText);
}

std::wstring overLimitText(double value, const wchar_t* unitText)
{
    return returnedText(writeOverLimitText, value, unitText);
}
