/*
 * Edits one value, the playback speed, in a parameter dialog with a single row. The row's choices
 * come from speeds_, a typed number goes through parseText, and both end in speed_, which the
 * caller reads after the dialog closes.
 */
#include "module/stethoscope/page/StethoscopeDialog.h"

#include <algorithm>
#include <cmath>

#include "core/util/Printf.h"
#include "text/sections/MeasDlgTexts.h"
#include "text/sections/StethoscopeDialogTexts.h"
#include "ui/model/EnteredNumber.h"

StethoscopeDialog::StethoscopeDialog(double playbackSpeed)
    : speed_(playbackSpeed)
{
    for (const double speed : { 0.1, 0.25, 0.5, 1.0, 2.0, 5.0, 10.0 }) {
        speeds_.add(speedText(speed), speed);
    }
    speeds_.addManualEntry(MeasDlgTexts.USER);
}

std::wstring StethoscopeDialog::speedText(double speed)
{
    std::wstring text = printfText(L"%.3f", std::abs(speed));
    // Only zeros after the last other character go, and the point counts as one: "0.250" becomes
    // "0.25x", while "10.000" becomes "10." and then "10x", keeping its own zero.
    text.erase(text.find_last_not_of(L'0') + 1);
    if (!text.empty() && text.back() == L'.') {
        text.pop_back();
    }
    return text + L"x";
}

void StethoscopeDialog::fillRows(std::vector<ParamRow>& rows)
{
    rows.push_back({ speedRow, StethoscopeDialogTexts.PlaybackSpeed, speedText(speed_) });
}

void StethoscopeDialog::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    if (rowId == speedRow) {
        speeds_.fill(choices, speed_);
    }
}

void StethoscopeDialog::applyChoice(int32_t rowId, int index)
{
    if (const double* speed = rowId == speedRow ? speeds_.value(index) : nullptr) {
        speed_ = *speed;
    }
}

bool StethoscopeDialog::parseText(int32_t rowId, std::wstring_view text)
{
    if (rowId != speedRow) {
        return false;
    }
    // No number, 0 or below keeps the old speed.
    const double speed = parseEnteredNumber(text).value_or(0.0);
    if (speed > 0) {
        // Typing 25 gives 10, the upper limit.
        speed_ = std::min(speed, 10.0);
    }
    return true;
}
