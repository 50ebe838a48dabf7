/*
 * Holds the RunupGlobals section's nine texts, registered and declared from one macro table.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The run-up settings (memory, time unit, length, trend time axis).
#define RUNUP_GLOBALS_TEXTS(TEXT) \
    TEXT(MaxMemorySizeMB, L"Max Memory Size[MB]") \
    TEXT(TimeUnit, L"Time Unit") \
    TEXT(Length, L"Length") \
    TEXT(LengthUndef, L"undef", L"word for an undefined length") \
    TEXT(TrendTimeAxe, L"Trend Time Axe") \
    TEXT(TrendTimeAxeRelative, L"relative") \
    TEXT(TrendTimeAxeRealTime, L"real time") \
    TEXT(TrendLengthMinutes, L"Trend Length [minutes]") \
    TEXT(TrendLengthMinutesAuto, L"auto")

class RunupGlobalsSection : public LanguageSection {
public:
    RunupGlobalsSection()
        : LanguageSection(L"RunupGlobals")
    {
        // Memory size and trend length have their units fixed in the text, while Length names
        // none. The words for its time units are in the RunupGlobalsTimeUnits section.
        ORV_REGISTER_TEXTS(RUNUP_GLOBALS_TEXTS);
    }

    ORV_DECLARE_TEXTS(RUNUP_GLOBALS_TEXTS)
};

extern RunupGlobalsSection RunupGlobalsTexts;
