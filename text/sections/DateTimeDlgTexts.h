/*
 * Supplies the labels of the date and time dialog, the words for the two halves of the day and the
 * message for a failed setting, all through one global section object.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Rows of the date and time dialog.
#define DATE_TIME_DLG_TEXTS(TEXT) \
    TEXT(Year, L"Year") \
    TEXT(Month, L"Month") \
    TEXT(Day, L"Day") \
    TEXT(Hour, L"Hour") \
    TEXT(Minute, L"Minute") \
    TEXT(Second, L"Second") \
    TEXT(Am, L"a.m.") \
    TEXT(Pm, L"p.m.") \
    TEXT(NotSet, L"Date and time could not be set")

class DateTimeDlgSection : public LanguageSection {
public:
    DateTimeDlgSection()
        : LanguageSection(L"DateTimeDlg")
    {
        ORV_REGISTER_TEXTS(DATE_TIME_DLG_TEXTS);
    }

    ORV_DECLARE_TEXTS(DATE_TIME_DLG_TEXTS)
};

extern DateTimeDlgSection DateTimeDlgTexts;
