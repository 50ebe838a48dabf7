/*
 * Checks calendar helpers that work in place on SYSTEMTIME: month lengths, conversion between the
 * 24-hour and 12-hour clock, and the repair of out-of-range fields. The two clock conversions are
 * tested as inverses first and then with hours outside their input range. The repair takes a
 * fallback time and the clock mode in use.
 */
#include "core/util/Calendar.h"

#include <gtest/gtest.h>

TEST(Calendar, MonthLengths)
{
    const struct {
        int month, year, days;
    } cases[] = { { 2, 1900, 28 }, { 2, 2000, 29 }, { 2, 2024, 29 }, { 2, 2023, 28 }, { 4, 2023, 30 }, { 11, 2023, 30 },
        { 1, 2023, 31 }, { 7, 2023, 31 }, { 8, 2023, 31 }, { 12, 2023, 31 }, { 0, 2023, 30 }, { 13, 2023, 30 } };
    for (const auto& c : cases) {
        // A month outside 1 to 12 counts as 30 days. 1900 is no leap year but 2000 is, by the
        // century rule.
        EXPECT_EQ(daysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
    }
}

TEST(Calendar, TwelveHourClock)
{
    const struct {
        uint16_t hour24;
        uint16_t hour12;
        bool pm;
    } cases[]
        = { { 0, 12, false }, { 1, 1, false }, { 11, 11, false }, { 12, 12, true }, { 13, 1, true }, { 23, 11, true } };
    for (const auto& c : cases) {
        SYSTEMTIME t = makeSystemTime(2024, 1, 1, c.hour24);
        // Starts as the opposite of the expected value, so a flag that to12Hour leaves unwritten
        // fails the check.
        bool pm = !c.pm;
        to12Hour(t, pm);
        EXPECT_EQ(t.wHour, c.hour12) << c.hour24;
        EXPECT_EQ(pm, c.pm) << c.hour24;
        from12Hour(t, pm);
        EXPECT_EQ(t.wHour, c.hour24) << c.hour24;
    }

    // Hour 30 is first brought down to 23, hence 11 pm.
    SYSTEMTIME t = makeSystemTime(2024, 1, 1, 30);
    bool pm = false;
    to12Hour(t, pm);
    EXPECT_EQ(t.wHour, 11);
    EXPECT_TRUE(pm);

    // The hour is brought into 1 to 12 before am or pm is applied: 0 am becomes 1, and 15 am
    // becomes 12 am, which is hour 0.
    const struct {
        uint16_t in;
        bool pm;
        uint16_t out;
    } back[]
        = { { 12, false, 0 }, { 12, true, 12 }, { 0, false, 1 }, { 0, true, 13 }, { 15, false, 0 }, { 15, true, 12 } };
    for (const auto& c : back) {
        SYSTEMTIME u = makeSystemTime(2024, 1, 1, c.in);
        from12Hour(u, c.pm);
        EXPECT_EQ(u.wHour, c.out) << c.in << (c.pm ? " pm" : " am");
    }
}

TEST(Calendar, ValidateBringsFieldsIntoRange)
{
    // A bad month is taken from here, June, and the day is limited afterwards: month 13 with day
    // 31 ends as 30 June. Other bad fields go to their nearest limit instead.
    const SYSTEMTIME fallback = makeSystemTime(2023, 6, 15, 10);
    const struct {
        SYSTEMTIME in;
        bool twentyFour;
        SYSTEMTIME out;
    } cases[] = {
        { makeSystemTime(2024, 0, 10, 5), true, makeSystemTime(2024, 6, 10, 5) },
        { makeSystemTime(2024, 13, 31, 5), true, makeSystemTime(2024, 6, 30, 5) },
        { makeSystemTime(2024, 2, 30, 5), true, makeSystemTime(2024, 2, 29, 5) },
        { makeSystemTime(2023, 2, 30, 5), true, makeSystemTime(2023, 2, 28, 5) },
        { makeSystemTime(2024, 3, 0, 5), true, makeSystemTime(2024, 3, 1, 5) },
        { makeSystemTime(2024, 3, 5, 24, 60, 75), true, makeSystemTime(2024, 3, 5, 23, 59, 59) },
        { makeSystemTime(2024, 3, 5, 0), false, makeSystemTime(2024, 3, 5, 1) },
        { makeSystemTime(2024, 3, 5, 13), false, makeSystemTime(2024, 3, 5, 12) },
        { makeSystemTime(2024, 3, 5, 0), true, makeSystemTime(2024, 3, 5, 0) },
    };
    for (const auto& c : cases) {
        SYSTEMTIME t = c.in;
        validateDateTime(t, fallback, c.twentyFour);
        EXPECT_EQ(t.wMonth, c.out.wMonth) << c.in.wMonth << "/" << c.in.wDay;
        EXPECT_EQ(t.wDay, c.out.wDay) << c.in.wMonth << "/" << c.in.wDay;
        EXPECT_EQ(t.wHour, c.out.wHour) << c.in.wHour;
        EXPECT_EQ(t.wMinute, c.out.wMinute);
        EXPECT_EQ(t.wSecond, c.out.wSecond);
        EXPECT_EQ(t.wYear, c.in.wYear);
    }
}
