/*
 * Gives the year, month and day parts of date format names their English letters when the global
 * object is constructed.
 */
#include "text/sections/DateFormatTexts.h"

DateFormatSection DateFormatTexts;

DateFormatSection::DateFormatSection()
    : LanguageSection(L"DateFormat")
{
    addText(YearShortcut, L"YearShortcut", L"yyyy");
    addText(MonthShortcut, L"MonthShortcut", L"mm");
    addText(DayShortcut, L"DayShortcut", L"dd");
}
