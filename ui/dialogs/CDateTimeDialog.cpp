/*
 * Edits a local date and time field by field and sets the system clock from it. loadLocalTime
 * fills the fields, in 12-hour form with a separate half-day row if the settings ask for it;
 * parseText and applyChoice change them. storeLocalTime turns them back into 24-hour local time,
 * then into UTC, and hands that to the clock setter.
 */
#include "ui/dialogs/CDateTimeDialog.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/settings/GlobalSettings.h"
#include "core/util/Calendar.h"
#include "core/util/FileTime.h"
#include "platform/SystemClock.h"
#include "platform/WideFormat.h"
#include "platform/WideText.h"
#include "text/sections/DateTimeDlgTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/EnteredNumber.h"

namespace {

// The rows of the six fields, in display order.
constexpr int32_t yearRow = 11;
constexpr int32_t secondRow = 16;

// The labels follow the row numbers: row 13 gives index 2, the day. The caller must pass a row
// from 11 to 16, as nothing is checked here.
const LocalizedText& fieldLabel(int32_t rowId)
{
    const LocalizedText* labels[] = { &DateTimeDlgTexts.Year, &DateTimeDlgTexts.Month, &DateTimeDlgTexts.Day,
        &DateTimeDlgTexts.Hour, &DateTimeDlgTexts.Minute, &DateTimeDlgTexts.Second };
    return *labels[rowId - yearRow];
}

} // namespace

CDateTimeDialog::CDateTimeDialog(ClockSetter setClock)
    : setClock_(setClock ? std::move(setClock) : ClockSetter(platform::setClockThroughTimeService))
{
    halfDays_.add(DateTimeDlgTexts.Am, false);
    halfDays_.add(DateTimeDlgTexts.Pm, true);
}

void CDateTimeDialog::loadLocalTime(const SYSTEMTIME& local)
{
    time_ = local;
    twelveHour_ = GlobalSettings::live().dateFormat == 2;
    pm_ = false;
    if (twelveHour_) {
        // From here on wHour holds the 12-hour value, meaningful only together with pm_.
        to12Hour(time_, pm_);
    }
}

bool CDateTimeDialog::storeLocalTime()
{
    // Works on a copy, so after a refusal the fields still show what the user entered, in the form
    // they were entered.
    SYSTEMTIME local = time_;
    if (twelveHour_) {
        from12Hour(local, pm_);
    }
    FILETIME localTime {};
    FILETIME utc {};
    std::optional<std::string> refusal;
    // A date that cannot be converted is reported like a refusal by the setter, without calling
    // it.
    if (!systemTimeToFileTime(local, localTime) || !localFileTimeToFileTime(localTime, utc)) {
        refusal = std::strerror(EINVAL);
    } else {
        refusal = setClock_(fileTimeToTimeT(utc));
    }
    if (refusal) {
        showMessage(DateTimeDlgTexts.NotSet, platform::fromUtf8(*refusal));
        return false;
    }
    return true;
}

// Null for a row outside the six fields, which parseText uses to reject it.
uint16_t* CDateTimeDialog::field(int32_t rowId)
{
    uint16_t* fields[] = { &time_.wYear, &time_.wMonth, &time_.wDay, &time_.wHour, &time_.wMinute, &time_.wSecond };
    return rowId >= yearRow && rowId <= secondRow ? fields[rowId - yearRow] : nullptr;
}

void CDateTimeDialog::fillRows(std::vector<ParamRow>& rows)
{
    for (int32_t row = yearRow; row <= secondRow; ++row) {
        const int value = *field(row);
        // The year is written as it is, the other fields with at least two digits: 7 becomes 07.
        rows.push_back(
            { row, fieldLabel(row).str(), row == yearRow ? fmt::format(L"{}", value) : fmt::format(L"{:02}", value) });
    }
    if (twelveHour_) {
        rows.push_back({ halfDayRow, {}, halfDays_.labelOf(pm_, {}) });
    }
}

void CDateTimeDialog::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    if (rowId == halfDayRow) {
        halfDays_.fill(choices, pm_);
    }
}

void CDateTimeDialog::applyChoice(int32_t rowId, int index)
{
    if (rowId == halfDayRow) {
        pm_ = *halfDays_.value(index);
    }
}

bool CDateTimeDialog::parseText(int32_t rowId, std::wstring_view text)
{
    uint16_t* target = field(rowId);
    if (target == nullptr) {
        return false;
    }
    const std::optional<double> value = parseEnteredNumber(text);
    // Only whole numbers that fit the 16-bit field pass, so 12.5 and -1 are rejected with a
    // message. The range must be tested before the cast below.
    if (!value || *value != std::trunc(*value) || *value < 0 || *value > 65535) {
        showZeroValueMessage(fieldLabel(rowId), text);
        return false;
    }
    // Kept before the field is overwritten, because the validation needs the former time beside
    // the new one. Its last argument is true in 24-hour form.
    const SYSTEMTIME before = time_;
    *target = static_cast<uint16_t>(*value);
    validateDateTime(time_, before, !twelveHour_);
    return true;
}
