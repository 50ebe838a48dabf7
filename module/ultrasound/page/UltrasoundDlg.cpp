/*
 * Keeps a copy of the scale settings: the rows are filled from it, and a typed value goes into it
 * only after a check against the other bound. The caller's settings stay as they were; the result
 * is fetched from the copy.
 */
#include "module/ultrasound/page/UltrasoundDlg.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "text/sections/UltrasoundTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/EnteredNumber.h"

UltrasoundDlg::UltrasoundDlg(const UltrasoundSettings& settings)
    : edited_(settings)
{
}

void UltrasoundDlg::fillRows(std::vector<ParamRow>& rows)
{
    rows.push_back({ minimumRow, UltrasoundTexts.ScaleMin, std::to_wstring(edited_.dbMin) });
    rows.push_back({ maximumRow, UltrasoundTexts.ScaleMax, std::to_wstring(edited_.dbMax) });
}

bool UltrasoundDlg::parseText(int32_t rowId, std::wstring_view text)
{
    // Text that gives no number counts as 0, and a fraction is cut toward zero, so -3.7 becomes
    // -3. The clamp must come before the cast, as casting a double outside the int32_t range is
    // undefined.
    const double typed = std::trunc(parseEnteredNumber(text).value_or(0.0));
    const auto value = static_cast<int32_t>(std::clamp(typed, static_cast<double>(std::numeric_limits<int32_t>::min()),
        static_cast<double>(std::numeric_limits<int32_t>::max())));
    if (rowId == minimumRow) {
        if (value >= edited_.dbMax) {
            // Names the largest minimum allowed, 59 for a maximum of 60; 64 bits keep the
            // subtraction from overflowing.
            showTooLargeMessage(UltrasoundTexts.ScaleMin, std::to_wstring(value), std::to_wstring(static_cast<int64_t>(edited_.dbMax) - 1));
            return false;
        }
        edited_.dbMin = value;
        return true;
    }
    if (rowId == maximumRow) {
        if (value <= edited_.dbMin) {
            showTooSmallExclusiveMessage(UltrasoundTexts.ScaleMax, std::to_wstring(value), std::to_wstring(edited_.dbMin));
            return false;
        }
        edited_.dbMax = value;
        return true;
    }
    return false;
}
