#pragma once

#include "text/lang/SectionTable.h"

// The letters for year, month and day from which the names of the date formats are built.
#define DATE_FORMAT_TEXTS(TEXT) \
    TEXT(YearShortcut, L"yyyy") \
    TEXT(MonthShortcut, L"mm") \
    TEXT(DayShortcut, L"dd")

class DateFormatSection : public LanguageSection {
public:
    DateFormatSection()
        : LanguageSection(L"DateFormat")
    {
        ORV_REGISTER_TEXTS(DATE_FORMAT_TEXTS);
    }

    ORV_DECLARE_TEXTS(DATE_FORMAT_TEXTS)
};

extern DateFormatSection DateFormatTexts;
