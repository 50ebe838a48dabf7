/*
 * Calculates month lengths, converts between 12-hour and 24-hour clocks and brings edited dates
 * into range.
 */
#include "core/util/Calendar.h"

#include <algorithm>

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, int year)
{
    switch (month) {
    case 2:
        return isLeapYear(year) ? 29 : 28;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    default:
        return 30;
    }
}

void to12Hour(SYSTEMTIME& time, bool& pm)
{
    uint16_t hour = std::min<uint16_t>(time.wHour, 23);
    pm = hour > 11;
    // Hours 0 and 12 both become 0 here and are then shown as 12, so pm must be taken before this.
    hour %= 12;
    time.wHour = hour == 0 ? 12 : hour;
}

void from12Hour(SYSTEMTIME& time, bool pm)
{
    uint16_t hour = std::clamp<uint16_t>(time.wHour, 1, 12);
    if (pm && hour < 12) {
        hour += 12;
    } else if (!pm && hour == 12) {
        hour = 0;
    }
    time.wHour = hour;
}

void validateDateTime(SYSTEMTIME& time, const SYSTEMTIME& fallback, bool twentyFourHour)
{
    if (time.wMonth == 0 || time.wMonth > 12) {
        time.wMonth = fallback.wMonth;
    }
    // The month must be settled first because it limits the day: 31 in February 2023 becomes 28.
    int lastDay = daysInMonth(time.wMonth, time.wYear);
    if (time.wDay == 0) {
        time.wDay = 1;
    } else if (time.wDay > lastDay) {
        time.wDay = static_cast<uint16_t>(lastDay);
    }
    // On the 12-hour clock an hour of 0 becomes 1, not 12.
    time.wHour = twentyFourHour ? std::min<uint16_t>(time.wHour, 23) : std::clamp<uint16_t>(time.wHour, 1, 12);
    time.wMinute = std::min<uint16_t>(time.wMinute, 59);
    time.wSecond = std::min<uint16_t>(time.wSecond, 59);
}
