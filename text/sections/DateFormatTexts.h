#pragma once

#include "text/lang/LanguageSection.h"

#include <string>

// The letters for year, month and day from which the names of the date formats are built.
class DateFormatSection : public LanguageSection {
public:
    DateFormatSection();

    std::wstring YearShortcut;
    std::wstring MonthShortcut;
    std::wstring DayShortcut;
};

extern DateFormatSection DateFormatTexts;
