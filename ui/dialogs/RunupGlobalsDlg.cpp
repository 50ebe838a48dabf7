/*
 * Edits a copy of the run-up settings through five rows, some picked from a list and some typed.
 * The constructor takes the copy and fills the lists; rows and list selections are read from the
 * copy, and picks and typed numbers are written back into it. The settings passed in are not
 * touched, so the caller has to fetch the result after the run.
 */
#include "ui/dialogs/RunupGlobalsDlg.h"

#include <cmath>

#include "core/util/Printf.h"
#include "platform/WideFormat.h"
#include "text/sections/MeasDlgTexts.h"
#include "text/sections/RunupGlobalsTexts.h"
#include "text/sections/RunupGlobalsTimeUnitsTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/EnteredNumber.h"

namespace {

enum RunupRow : int32_t { memoryRow = 1, timeUnitRow = 2, lengthRow = 3, axisRow = 4, trendRow = 5 };

constexpr int32_t maxMemory = 10000; // MB

} // namespace

// The number given with each label is what the settings store, so renumbering would change the
// meaning of existing settings. In the two length lists 0 is a special value, undefined or
// automatic, and not a length of zero.
RunupGlobalsDlg::RunupGlobalsDlg(const RunupGlobals& settings)
    : edited_(settings)
{
    const RunupGlobalsTimeUnitsSection& u = RunupGlobalsTimeUnitsTexts;
    timeUnits_.add(u.Days, 0);
    timeUnits_.add(u.Hours, 1);
    timeUnits_.add(u.Minutes, 2);
    lengths_.add(RunupGlobalsTexts.LengthUndef, 0);
    lengths_.addManualEntry(MeasDlgTexts.USER);
    axes_.add(RunupGlobalsTexts.TrendTimeAxeRelative, 0);
    axes_.add(RunupGlobalsTexts.TrendTimeAxeRealTime, 1);
    trendLengths_.add(RunupGlobalsTexts.TrendLengthMinutesAuto, 0);
    trendLengths_.addManualEntry(MeasDlgTexts.USER);
}

void RunupGlobalsDlg::fillRows(std::vector<ParamRow>& rows)
{
    const RunupGlobalsSection& t = RunupGlobalsTexts;
    const auto number = [](int32_t value) { return fmt::format(L"{}", value); };
    rows.push_back({ memoryRow, t.MaxMemorySizeMB, number(edited_.maxMemorySize) });
    rows.push_back({ timeUnitRow, t.TimeUnit, timeUnits_.labelOf(edited_.timeUnit, L"???") });
    // The label repeats the chosen time unit, because the stored length is a bare number.
    rows.push_back({ lengthRow,
        printfText(std::wstring_view(L"%s[%s]"), t.Length.str(), timeUnits_.labelOf(edited_.timeUnit, L"???")),
        edited_.length == 0 ? t.LengthUndef.str() : number(edited_.length) });
    rows.push_back({ axisRow, t.TrendTimeAxe, axes_.labelOf(edited_.trendAxe, L"???") });
    rows.push_back({ trendRow, t.TrendLengthMinutes,
        edited_.onlineTrendMinutes == 0 ? t.TrendLengthMinutesAuto.str() : number(edited_.onlineTrendMinutes) });
}

void RunupGlobalsDlg::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    switch (rowId) {
    case timeUnitRow:
        timeUnits_.fill(choices, edited_.timeUnit);
        break;
    case lengthRow:
        lengths_.fill(choices, edited_.length);
        break;
    case axisRow:
        axes_.fill(choices, edited_.trendAxe);
        break;
    case trendRow:
        trendLengths_.fill(choices, edited_.onlineTrendMinutes);
        break;
    default:
        break;
    }
}

void RunupGlobalsDlg::applyChoice(int32_t rowId, int index)
{
    switch (rowId) {
    case timeUnitRow:
        // The length is not converted: 3 days become 3 hours when the unit changes from days to
        // hours.
        edited_.timeUnit = *timeUnits_.value(index);
        break;
    case lengthRow:
        edited_.length = *lengths_.value(index);
        break;
    case axisRow:
        edited_.trendAxe = *axes_.value(index);
        break;
    case trendRow:
        edited_.onlineTrendMinutes = *trendLengths_.value(index);
        break;
    default:
        break;
    }
}

bool RunupGlobalsDlg::parseText(int32_t rowId, std::wstring_view text)
{
    const std::optional<double> number = parseEnteredNumber(text);
    // The bound keeps the cast below within int32_t, since 1e9 is less than 2147483647.
    if (!number || std::abs(*number) > 1e9) {
        showZeroValueMessage(cycle().editTitle(), text);
        return false;
    }
    // Truncation is toward zero: 2.9 gives 2 and -0.5 gives 0, which no longer counts as negative.
    const int32_t value = static_cast<int32_t>(std::trunc(*number));
    switch (rowId) {
    case memoryRow:
        // A negative entry counts as above the limit.
        if (value < 0 || value > maxMemory) {
            // The entry is not refused: the user is told, the limit is stored in its place, and
            // the method still returns true.
            showTooLargeMessage(RunupGlobalsTexts.MaxMemorySizeMB, text, fmt::format(L"{}", maxMemory));
            edited_.maxMemorySize = maxMemory;
        } else {
            // The smallest limit is 1 MB: an entry of 0.5 is truncated to 0 and then raised to 1.
            edited_.maxMemorySize = std::max(value, 1);
        }
        return true;
    case lengthRow:
        edited_.length = value;
        return true;
    case trendRow:
        // The sign is dropped, so -30 is stored as 30; 0 turns the automatic length on.
        edited_.onlineTrendMinutes = std::abs(value);
        return true;
    default:
        return false;
    }
}

// The memory limit has no list and must be typed directly; the record length is typed through its
// list's manual entry.
bool RunupGlobalsDlg::isTextRow(int32_t rowId) const
{
    return rowId == memoryRow || rowId == trendRow;
}
