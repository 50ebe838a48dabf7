/*
 * Checks dates, clock times, durations and axis labels as text. The date format in the settings
 * picks the order of day, month and year and the 12 or 24 hour clock, so tests change it between
 * calls, and a loaded language can replace the letters of the pattern. Durations and time axis
 * labels are checked without touching that format.
 */
#include "text/format/DateText.h"

#include <gtest/gtest.h>

#include "core/result/NoticeTime.h"
#include "text/format/tests/ValueTextTest.h"

using DateTextTest = text_testing::ValueTextTest;

namespace {

// Ticks of 100 ns, the unit of FILETIME; Second / 2 is therefore 500 ms.
constexpr int64_t Second = 10'000'000;

FILETIME fileTimeOf(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute, uint16_t second,
    uint16_t milliseconds = 0)
{
    FILETIME time;
    EXPECT_TRUE(systemTimeToFileTime(makeSystemTime(year, month, day, hour, minute, second, milliseconds), time));
    return time;
}

} // namespace

TEST_F(DateTextTest, DatesAndClockTimesInEachFormat)
{
    struct Case {
        int32_t format;
        const wchar_t* date;
        const wchar_t* midnight;
        const wchar_t* noon;
        const wchar_t* evening;
        const wchar_t* pattern;
    };
    const Case cases[] = {
        { 0, L"03.02.2017", L"00:05:09", L"12:00:00", L"23:59:59", L"dd.mm.yyyy" },
        { 1, L"2017/02/03", L"00:05:09", L"12:00:00", L"23:59:59", L"yyyy/mm/dd" },
        { 2, L"02/03/2017", L"12:05:09a.m.", L"12:00:00p.m.", L"11:59:59p.m.", L"mm/dd/yyyy" },
        { 7, L"03.02.2017", L"00:05:09", L"12:00:00", L"23:59:59", L"???" },
    };
    for (const Case& c : cases) {
        settings().dateFormat = c.format;
        // A two-digit year counts from 2000, so 17 gives 2017; a full year such as 1999 is kept.
        EXPECT_EQ(dateText(17, 2, 3), c.date) << c.format;
        EXPECT_EQ(timeText(0, 5, 9), c.midnight) << c.format;
        EXPECT_EQ(timeText(12, 0, 0), c.noon) << c.format;
        EXPECT_EQ(timeText(23, 59, 59), c.evening) << c.format;
        EXPECT_EQ(dateFormatText(&c.format), c.pattern) << c.format;
    }
    EXPECT_EQ(dateFormatText(nullptr), L"???");

    settings().dateFormat = 2;
    EXPECT_EQ(hourText(13), L"01p.m.");
    EXPECT_EQ(hourMinuteText(11, 30), L"11:30a.m.");
    EXPECT_EQ(dateTimeText(2017, 2, 3, 0, 5, 9), L"02/03/2017 12:05:09a.m.");
    settings().dateFormat = 0;
    EXPECT_EQ(dateText(1999, 12, 31), L"31.12.1999");
    EXPECT_EQ(dateTimeRecordText(NoticeTime{ 2017, 2, 3, 14, 5, 9 }), L"03.02.2017 14:05:09");
    EXPECT_EQ(systemTimeDateText(makeSystemTime(2020, 1, 2)), L"02.01.2020");

    const int32_t afternoon = 1;
    const int32_t other = 5;
    const int32_t morning = 0;
    EXPECT_EQ(amPmText(&afternoon), L"p.m.");
    EXPECT_EQ(amPmText(&other), L"a.m.");
    EXPECT_EQ(amPmText(&morning), L"a.m.");
    EXPECT_EQ(amPmText(nullptr), L"???");

    load(L"[DateFormat]\nYearShortcut=rrrr\nDayShortcut=dd\n");
    // The variable morning serves here as date format 0. The month keeps "mm" because the loaded
    // section has no entry for it.
    EXPECT_EQ(dateFormatText(&morning), L"dd.mm.rrrr");
}

// The first expectations need date format 0, which this test does not set itself and so takes from
// the fixture.
TEST_F(DateTextTest, FileTimes)
{
    const FILETIME time = fileTimeOf(2017, 2, 3, 14, 5, 9, 250);
    EXPECT_EQ(fileTimeText(time), L"03.02.2017 14:05:09");
    EXPECT_EQ(fileTimeDateText(time), L"03.02.2017");
    EXPECT_EQ(fileTimeTimeText(time), L"14:05:09");
    // Negative ticks are not a valid file time.
    EXPECT_EQ(fileTimeText(fileTimeFromTicks(-1)), L"???");

    std::wstring stamp;
    writeFileTimeStamp(stamp, time);
    EXPECT_EQ(stamp, L"2017_02_03_14_05_09_250");
    // Replaces the earlier stamp. Type 4 supplies "spectrum" and 3 the number, here without
    // padding, whereas exportFileBaseText pads its number to three digits.
    writeExportFileStamp(stamp, 4, 3, time);
    EXPECT_EQ(stamp, L"spectrum_3_2017_02_03_14_05_09_250");
    EXPECT_EQ(exportFileBaseText(2, 7), L"time_007");
    // The rest of the text is the current time, so only the prefix can be compared.
    EXPECT_EQ(nowStampText(L"screen").rfind(L"screen_", 0), 0u);

    struct Case {
        int resolution;
        const wchar_t* text;
    };
    // The resolution runs from fine to coarse, 0 showing seconds with milliseconds and 6 the year
    // alone. Resolution 3 is day and hour, so "03/14" means the 3rd at 14 o'clock.
    const Case cases[] = {
        { 0, L"09.250" },
        { 1, L"05:09" },
        { 2, L"14:05" },
        { 3, L"03/14" },
        { 4, L"03.02" },
        { 5, L"02.2017" },
        { 6, L"2017" },
        { 7, L"???" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(axisDateTimeText(time, c.resolution), c.text) << c.resolution;
    }
    settings().dateFormat = 1;
    EXPECT_EQ(axisDateTimeText(time, 4), L"02/03");
    EXPECT_EQ(axisDateTimeText(time, 5), L"2017/02");
    settings().dateFormat = 2;
    EXPECT_EQ(axisDateTimeText(time, 3), L"03/02p.m.");
}

TEST_F(DateTextTest, Durations)
{
    // Hours are not carried into days, and durationText drops the half second that durationMsText
    // shows. The short form leaves out leading units that are zero.
    EXPECT_EQ(durationText(36 * 3600 * Second), L"36:00:00");
    EXPECT_EQ(durationText(3725 * Second + Second / 2), L"01:02:05");
    EXPECT_EQ(durationMsText(3725 * Second + Second / 2), L"01:02:05.500");
    EXPECT_EQ(durationShortText(61 * Second + Second / 2), L"01m01.500s");
    EXPECT_EQ(durationShortText(Second / 4), L"00.250s");
    EXPECT_EQ(durationShortText(3661 * Second), L"01h01m01.000s");
    EXPECT_EQ(secondsText(12), L"12 s");
}

TEST_F(DateTextTest, TimeAxisLabels)
{
    struct Case {
        double seconds;
        int range;
        int step;
        const wchar_t* text;
    };
    // The range picks the largest unit shown (1 seconds, 2 minutes, 3 hours) and the step the
    // smallest (0 milliseconds up to 3 hours). Larger units are left off: 3725 s is 1 h 2 min 5 s,
    // so range 2 with step 2 gives "02m". With range 1 and step 0 the seconds are not reduced,
    // hence "75.250s".
    const Case cases[] = {
        { 75.25, 2, 0, L"01m15.250s" },
        { 75.25, 1, 0, L"75.250s" },
        { 75.25, 3, 2, L"00h01m" },
        { 75.25, 3, 0, L"00h01m15.250s" },
        { 75.25, 1, 1, L"15s" },
        { 75.25, 2, 1, L"01m15s" },
        { 3725.0, 3, 1, L"01h02m05s" },
        { 3725.0, 2, 2, L"02m" },
        { 7200.0, 3, 3, L"02h" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(axisSecondsText(c.seconds, c.range, c.step), c.text) << c.seconds << " " << c.range << c.step;
    }
}

TEST_F(DateTextTest, TimeRangeNames)
{
    std::wstring text = L"untouched";
    EXPECT_TRUE(timeRangeNameText(L"2017_2_3_10_0_0", text));
    EXPECT_EQ(text, L"03.02.2017 10:00:00");
    EXPECT_TRUE(timeRangeNameText(L"2017_2_3_10_0_0_2017_2_3_11_30_0", text));
    EXPECT_EQ(text, L"03.02.2017 10:00:00 (03.02.2017 11:30:00)");

    // Six numbers make one time and twelve a range. Five, seven or a plain name must return false
    // and leave the output as it was, so it is set anew here.
    text = L"untouched";
    EXPECT_FALSE(timeRangeNameText(L"2017_2_3_10_0", text));
    EXPECT_FALSE(timeRangeNameText(L"2017_2_3_10_0_0_1", text));
    EXPECT_FALSE(timeRangeNameText(L"Pump", text));
    EXPECT_EQ(text, L"untouched");
}
