#pragma once

#include "core/util/SystemTime.h"

// Date and clock arithmetic of the date and time dialogs.

bool isLeapYear(int year);
// 28 to 31; a month outside 1 to 12 gives 30.
int daysInMonth(int month, int year);
// 24-hour clock to 12-hour clock: 0 -> 12 am, 13 -> 1 pm; hours above 23 count as 23.
void to12Hour(SYSTEMTIME& time, bool& pm);
// 12-hour clock back to 24 hours: 12 am -> 0, 1 pm -> 13; hours are first clamped to 1 to 12.
void from12Hour(SYSTEMTIME& time, bool pm);
// Brings edited fields into range: an impossible month takes the fallback's, the day is clamped
// to the month, the hour to the clock in use, minutes and seconds to 59.
void validateDateTime(SYSTEMTIME& time, const SYSTEMTIME& fallback, bool twentyFourHour);
