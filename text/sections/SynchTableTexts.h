/*
 * Holds the SynchTable section's four titles, registered and declared from one macro table.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Titles of the table of energy sums shown with a spectrum graph.
#define SYNCH_TABLE_TEXTS(TEXT) \
    TEXT(SubSynch, L"SubSynch", L"energy below the speed frequency; as short as possible") \
    TEXT(Synch, L"Synch", L"energy at the speed frequencies; as short as possible") \
    TEXT(NonSynch, L"NonSynch", L"total minus synch minus subsynch; as short as possible") \
    TEXT(Elect, L"Elect", L"energy at the power-line frequencies; as short as possible")

class SynchTableSection : public LanguageSection {
public:
    SynchTableSection()
        : LanguageSection(L"SynchTable")
    {
        // The notes define how the sums relate: with a total of 10, a subsynch of 2 and a synch of
        // 5, nonsynch is 3.
        ORV_REGISTER_TEXTS(SYNCH_TABLE_TEXTS);
    }

    ORV_DECLARE_TEXTS(SYNCH_TABLE_TEXTS)
};

extern SynchTableSection SynchTableTexts;
