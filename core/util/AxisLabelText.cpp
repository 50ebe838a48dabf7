/*
 * Rounds values for axis labels and prints them without surplus zeros. An odd mode goes through
 * preferred numbers, an even one through significant digits.
 */
#include "core/util/AxisLabelText.h"

#include <cmath>
#include <cstdlib>

#include "core/util/IntegerPower.h"
#include "core/util/NoValueMath.h"
#include "core/util/PreferredNumbers.h"
#include "core/util/Printf.h"

void trimFixedText(std::wstring& text)
{
    // Without this check "100" would be trimmed to "1".
    if (text.find(L'.') == std::wstring::npos) {
        return;
    }
    text.erase(text.find_last_not_of(L'0') + 1);
    if (!text.empty() && text.back() == L'.') {
        text.pop_back();
    }
}

void roundedSignificantText(std::wstring& out, double value, int digits)
{
    if (value == 0.0) {
        out = L"0";
        return;
    }
    if (!std::isfinite(value)) {
        out = printfText(L"%f", value);
        return;
    }
    // 0.01234 has log10 of about -1.9, so exponent -1 and, with 3 digits, shift 4: 123.4 rounds to
    // 123, giving 0.0123.
    const int exponent = static_cast<int>(std::ceil(std::log10(std::fabs(value))));
    const int shift = digits - exponent;
    const double scale = k6200::powInt(10.0, std::abs(shift));
    const double rounded = shift >= 0 ? roundToInt(value * scale) / scale : roundToInt(value / scale) * scale;
    out = printfText(L"%f", rounded);
    trimFixedText(out);
}

void writeShortAxisValueText(std::wstring& out, double value)
{
    roundedSignificantText(out, value, 3);
    // Judged by the printed text: 567 becomes 570, but 0.0567 begins with '0' and keeps three
    // digits.
    if (!out.empty() && out.front() >= L'5' && out.front() <= L'9') {
        roundedSignificantText(out, value, 2);
    }
}

void writeAxisLabelText(std::wstring& out, double value, int mode)
{
    if (mode % 2 == 0) {
        writeShortAxisValueText(out, value);
        return;
    }
    out = printfText(L"%.4f", RoundToNiceNumber(value, mode));
    trimFixedText(out);
}
