#pragma once

// The six-field time stamp of a notice, and how it is taken from the calendar and compared.

#include <cstdint>

#include "core/util/SystemTime.h"

struct NoticeTime {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};

// Takes the date and the clock to the second; the weekday and the milliseconds are dropped.
void calendarFromSystemTime(const SYSTEMTIME& time, NoticeTime& calendar);
bool calendarEqual(const NoticeTime& a, const NoticeTime& b);
