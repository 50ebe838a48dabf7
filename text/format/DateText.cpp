/*
 * Formats dates, clock times, durations, axis labels and the time stamps in file names. One live
 * setting governs both the date order and the choice of a 12-hour clock; it is read again on use
 * and reaches the combined texts through dateText and clockHour. File times are first split into
 * calendar fields, and a failed split gives AbsentValueText, except in file stamps, which need a
 * name and use zeros. Durations and stamps do not depend on the setting.
 */
#include "text/format/DateText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/result/NoticeTime.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/NumberText.h"
#include "core/util/AbsentValueText.h"
#include "core/util/Calendar.h"
#include "core/util/Duration.h"
#include "core/util/Printf.h"
#include "text/format/MeasEnumTexts.h"
#include "text/format/ReturnedText.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/DateFormatTexts.h"

namespace {

constexpr int YearMonthDay = 1;
constexpr int MonthDayYear = 2;

int dateFormat()
{
    return GlobalSettings::live().dateFormat;
}

bool twelveHourClock()
{
    return dateFormat() == MonthDayYear;
}

// The hour on the clock in use and the suffix after the time: empty for the 24-hour clock.
std::pair<int32_t, const wchar_t*> clockHour(int32_t hour)
{
    if (!twelveHourClock()) {
        // The suffix points to a string literal in both branches, so callers can hold it without
        // owning it.
        return { hour, L"" };
    }
    SYSTEMTIME time;
    // The clamp comes before the narrowing, because a negative hour would wrap in 16 bits: -1
    // becomes 0 instead of 65535. The 24-hour branch above passes the hour on unchanged.
    time.wHour = static_cast<uint16_t>(std::clamp(hour, 0, 23));
    bool pm = false;
    to12Hour(time, pm);
    return { time.wHour, pm ? L"p.m." : L"a.m." };
}

const std::wstring& hourLetter()
{
    return CommonTexts.HourShortcut;
}

const std::wstring& minuteLetter()
{
    return CommonTexts.MinuteShortcut;
}

const std::wstring& secondLetter()
{
    return CommonTexts.SecondShortcut;
}

} // namespace

std::wstring dateText(int32_t year, int32_t month, int32_t day)
{
    // 17 becomes 2017, while 100 is left alone and prints as 0100.
    if (year >= 0 && year <= 99) {
        year += 2000;
    }
    switch (dateFormat()) {
    case YearMonthDay:
        return printfText(L"%04d/%02d/%02d", year, month, day);
    case MonthDayYear:
        return printfText(L"%02d/%02d/%04d", month, day, year);
    // Takes format 0 and unknown values alike, so a date is shown whatever the setting holds.
    default:
        return printfText(L"%02d.%02d.%04d", day, month, year);
    }
}

std::wstring hourText(int32_t hour)
{
    auto [shown, suffix] = clockHour(hour);
    return printfText(L"%02d%s", shown, suffix);
}

std::wstring hourMinuteText(int32_t hour, int32_t minute)
{
    auto [shown, suffix] = clockHour(hour);
    return printfText(L"%02d:%02d%s", shown, minute, suffix);
}

std::wstring timeText(int32_t hour, int32_t minute, int32_t second)
{
    auto [shown, suffix] = clockHour(hour);
    return printfText(L"%02d:%02d:%02d%s", shown, minute, second, suffix);
}

std::wstring dateTimeText(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    return dateText(year, month, day) + L' ' + timeText(hour, minute, second);
}

std::wstring dateTimeRecordText(const NoticeTime& time)
{
    return dateTimeText(time.year, time.month, time.day, time.hour, time.minute, time.second);
}

std::wstring systemTimeDateText(const SYSTEMTIME& time)
{
    return dateText(time.wYear, time.wMonth, time.wDay);
}

std::wstring fileTimeDateText(const FILETIME& time)
{
    SYSTEMTIME fields;
    return fileTimeToSystemTime(time, fields) ? systemTimeDateText(fields) : std::wstring(AbsentValueText);
}

std::wstring fileTimeTimeText(const FILETIME& time)
{
    SYSTEMTIME fields;
    return fileTimeToSystemTime(time, fields) ? timeText(fields.wHour, fields.wMinute, fields.wSecond)
                                  : std::wstring(AbsentValueText);
}

std::wstring fileTimeText(const FILETIME& time)
{
    SYSTEMTIME fields;
    if (!fileTimeToSystemTime(time, fields)) {
        return std::wstring(AbsentValueText);
    }
    return dateTimeText(fields.wYear, fields.wMonth, fields.wDay, fields.wHour, fields.wMinute, fields.wSecond);
}

std::wstring durationText(int64_t duration)
{
    const DurationHms parts = splitDurationHms(duration);
    return printfText(L"%02d:%02d:%02d", parts.hours, parts.minutes, parts.seconds);
}

std::wstring durationMsText(int64_t duration)
{
    const DurationParts parts = splitDuration(duration);
    return printfText(L"%02d:%02d:%02d.%03d", parts.hours, parts.minutes, parts.seconds, parts.milliseconds);
}

std::wstring durationShortText(int64_t duration)
{
    const DurationParts p = splitDuration(duration);
    // The largest unit that is not zero starts the text, and the smaller ones follow even when
    // they are zero. With the letters h, m and s, 90.5 seconds gives "01m30.500s" and one hour
    // gives "01h00m00.000s".
    if (p.hours >= 1) {
        return printfText(L"%02d%s%02d%s%02d.%03d%s", p.hours, hourLetter(), p.minutes, minuteLetter(), p.seconds,
            p.milliseconds, secondLetter());
    }
    if (p.minutes >= 1) {
        return printfText(L"%02d%s%02d.%03d%s", p.minutes, minuteLetter(), p.seconds, p.milliseconds, secondLetter());
    }
    return printfText(L"%02d.%03d%s", p.seconds, p.milliseconds, secondLetter());
}

std::wstring secondsText(int32_t seconds)
{
    return printfText(L"%d s", seconds);
}

std::wstring axisSecondsText(double seconds, int range, int step)
{
    // The conversion to int64_t below is undefined for values outside that type's range, which
    // ends near 9.22e18, so the limit sits just under it.
    if (isUnavailableNumber(seconds) || std::fabs(seconds) >= 9.2e18) {
        return std::wstring(NoValueText);
    }
    // The conversion cuts toward zero. 3725.5 gives whole 3725, and from it h = 1, m = 62 % 60 =
    // 2, c = 5 and ms = 500.
    const int64_t whole = static_cast<int64_t>(seconds);
    const int64_t h = whole / 3600;
    const int64_t m = whole / 60 % 60;
    const int64_t c = whole % 60;
    // Cut rather than rounded, so the milliseconds cannot reach 1000 and call for a carry into the
    // seconds.
    const int64_t ms = static_cast<int64_t>((seconds - static_cast<double>(whole)) * 1000.0);
    const std::wstring& H = hourLetter();
    const std::wstring& M = minuteLetter();
    const std::wstring& S = secondLetter();
    // The step decides the smallest unit shown and the range the largest. For 3725.5, step 0 with
    // range 3 gives "01h02m05.500s", and step 1 with range 2 gives "02m05s", the hour being left
    // out.
    if (step <= 0) {
        if (range <= 1) {
            // Prints the full seconds rather than c, so 75.25 shows as 75.250 and not as 15.250.
            // Here printf rounds the third decimal.
            return printfText(L"%.3f%s", seconds, S);
        }
        if (range == 2) {
            return printfText(L"%02d%s%02d.%03d%s", m, M, c, ms, S);
        }
        return printfText(L"%02d%s%02d%s%02d.%03d%s", h, H, m, M, c, ms, S);
    }
    if (step == 1) {
        if (range <= 1) {
            return printfText(L"%02d%s", c, S);
        }
        if (range == 2) {
            return printfText(L"%02d%s%02d%s", m, M, c, S);
        }
        return printfText(L"%02d%s%02d%s%02d%s", h, H, m, M, c, S);
    }
    if (step == 2) {
        // Minutes stand alone only for a range of exactly 2; other ranges put the hours in front.
        return range == 2 ? printfText(L"%02d%s", m, M) : printfText(L"%02d%s%02d%s", h, H, m, M);
    }
    return printfText(L"%02d%s", h, H);
}

std::wstring axisDateTimeText(const FILETIME& time, int resolution)
{
    SYSTEMTIME t;
    if (!fileTimeToSystemTime(time, t)) {
        return std::wstring(AbsentValueText);
    }
    // Axis dates know two layouts: format 1 puts the larger unit first with slashes, and the other
    // formats share the dotted one.
    const bool yearFirst = dateFormat() == YearMonthDay;
    switch (resolution) {
    case 0:
        return printfText(L"%02d.%03d", t.wSecond, t.wMilliseconds);
    case 1:
        return printfText(L"%02d:%02d", t.wMinute, t.wSecond);
    case 2:
        return hourMinuteText(t.wHour, t.wMinute);
    case 3:
        // hourText brings the clock setting with it: hour 14 on day 3 is "03/14", or "03/02p.m."
        // on the 12-hour clock.
        return printfText(L"%02d/%s", t.wDay, hourText(t.wHour));
    case 4:
        return yearFirst ? printfText(L"%02d/%02d", t.wMonth, t.wDay) : printfText(L"%02d.%02d", t.wDay, t.wMonth);
    case 5:
        return yearFirst ? printfText(L"%04d/%02d", t.wYear, t.wMonth) : printfText(L"%02d.%04d", t.wMonth, t.wYear);
    case 6:
        return printfText(L"%04d", t.wYear);
    default:
        return std::wstring(AbsentValueText);
    }
}

void writeFileTimeStamp(std::wstring& out, const FILETIME& time)
{
    SYSTEMTIME t;
    if (!fileTimeToSystemTime(time, t)) {
        // The stamp becomes part of a file name, so a time that cannot be split still yields one,
        // "0000_00_00_00_00_00_000", instead of whatever the failed call left in t.
        t = SYSTEMTIME{};
    }
    // Fixed widths with the year first make the names sort by time as plain text.
    out = printfText(L"%04d_%02d_%02d_%02d_%02d_%02d_%03d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond,
        t.wMilliseconds);
}

std::wstring nowStampText(std::wstring_view prefix)
{
    const SYSTEMTIME t = systemTimeNowLocal();
    // %hd matches the 16-bit fields of SYSTEMTIME. There are no milliseconds, so two calls with
    // the same prefix within one second give the same text.
    return printfText(
        L"%s_%hd_%02hd_%02hd_%02hd_%02hd_%02hd", prefix, t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

void writeExportFileStamp(std::wstring& out, uint32_t measurementType, int32_t number, const FILETIME& time)
{
    std::wstring stamp;
    writeFileTimeStamp(stamp, time);
    out = printfText(L"%s_%d_%s", dataTypeText(&measurementType), number, stamp);
}

std::wstring exportFileBaseText(uint32_t measurementType, int32_t number)
{
    // The number is padded to at least three digits: 3 gives "003" and 1234 stays whole. The
    // stamped name above leaves it unpadded.
    return printfText(L"%s_%03d", dataTypeText(&measurementType), number);
}

void writeDateFormatText(std::wstring& out, const int32_t* format)
{
    const std::wstring& year = DateFormatTexts.YearShortcut;
    const std::wstring& month = DateFormatTexts.MonthShortcut;
    const std::wstring& day = DateFormatTexts.DayShortcut;
    if (format == nullptr) {
        out = AbsentValueText;
        return;
    }
    switch (*format) {
    case 0:
        out = printfText(L"%s.%s.%s", day, month, year);
        break;
    case YearMonthDay:
        out = printfText(L"%s/%s/%s", year, month, day);
        break;
    case MonthDayYear:
        out = printfText(L"%s/%s/%s", month, day, year);
        break;
    // An unknown format is reported as such here, although dateText formats dates with it as if it
    // were 0.
    default:
        out = AbsentValueText;
        break;
    }
}

std::wstring dateFormatText(const int32_t* format)
{
    return returnedText(writeDateFormatText, format);
}

std::wstring amPmText(const int32_t* afternoon)
{
    if (afternoon == nullptr) {
        return std::wstring(AbsentValueText);
    }
    return *afternoon == 1 ? L"p.m." : L"a.m.";
}

bool timeRangeNameText(std::wstring_view name, std::wstring& out)
{
    // Up to twelve integers, each after a '_', as a scanf of "%d_%d_..." reads them.
    std::array<int32_t, 12> numbers{};
    size_t count = 0;
    std::wstring_view rest = name;
    while (count < numbers.size()) {
        // The first number stands alone and each later one must follow a '_'. The loop ends at the
        // first piece that does not fit, keeping the numbers read so far.
        if (count > 0) {
            if (rest.empty() || rest.front() != L'_') {
                break;
            }
            rest.remove_prefix(1);
        }
        size_t end = 0;
        auto number = parseLeadingInt(rest, &end);
        if (!number) {
            break;
        }
        numbers[count++] = *number;
        // end is the length of the number just read, so rest now starts at the next separator or
        // at the text that stops the loop.
        rest.remove_prefix(end);
    }
    // Takes the index of a time's first number and uses six in a row: 0 for the start, 6 for the
    // end. dateText applies its year rule here too, so 17 reads as 2017.
    auto timeOf = [&](size_t first) {
        return dateTimeText(numbers[first], numbers[first + 1], numbers[first + 2], numbers[first + 3],
            numbers[first + 4], numbers[first + 5]);
    };
    // The count alone decides. A stamp with milliseconds, such as "2017_02_03_10_05_09_250", has
    // seven numbers and is refused, and out is written only in the two accepted cases.
    if (count == 6) {
        out = timeOf(0);
        return true;
    }
    if (count == 12) {
        out = printfText(L"%s (%s)", timeOf(0), timeOf(6));
        return true;
    }
    return false;
}
