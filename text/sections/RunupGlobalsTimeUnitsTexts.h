/*
 * Holds the three time-unit words in a section of their own, apart from the RunupGlobals rows,
 * with one macro table for both registration and members.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The time units of the run-up length.
#define RUNUP_GLOBALS_TIME_UNITS_TEXTS(TEXT) \
    TEXT(Days, L"days") \
    TEXT(Hours, L"hours") \
    TEXT(Minutes, L"minutes")

class RunupGlobalsTimeUnitsSection : public LanguageSection {
public:
    RunupGlobalsTimeUnitsSection()
        : LanguageSection(L"RunupGlobalsTimeUnits")
    {
        ORV_REGISTER_TEXTS(RUNUP_GLOBALS_TIME_UNITS_TEXTS);
    }

    ORV_DECLARE_TEXTS(RUNUP_GLOBALS_TIME_UNITS_TEXTS)
};

extern RunupGlobalsTimeUnitsSection RunupGlobalsTimeUnitsTexts;
