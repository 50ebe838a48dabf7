/*
 * Copies the six fields of a SYSTEMTIME and compares stamps field by field, so two times within
 * the same second count as equal.
 */
#include "core/result/NoticeTime.h"

void calendarFromSystemTime(const SYSTEMTIME& time, NoticeTime& calendar)
{
    calendar.year = time.wYear;
    calendar.month = time.wMonth;
    calendar.day = time.wDay;
    calendar.hour = time.wHour;
    calendar.minute = time.wMinute;
    calendar.second = time.wSecond;
}

bool calendarEqual(const NoticeTime& a, const NoticeTime& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute
        && a.second == b.second;
}
