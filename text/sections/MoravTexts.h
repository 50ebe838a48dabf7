/*
 * Holds the Morav section's twelve texts in one macro table, which the constructor registers and
 * the class body declares as members.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The fault-source expert page: settings title, speed entry, the distribution title, the three
// machine-condition verdicts and the faults found.
#define MORAV_TEXTS(TEXT) \
    TEXT(Settings, L"MORAV Settings") \
    TEXT(EnterSpeed, L"Enter the speed") \
    TEXT(EnterSpeedWarning, L"Warning! If tacho sensor is used then tacho speed has priority.") \
    TEXT(PercentDistribution, L"% Distribution") \
    TEXT(ConditionOk, L"Machine is in good condition, no defect is found. Machine can be operated for unlimited period.") \
    TEXT(ConditionWarning, L"The beginning of defect is found on the machine. Machine is not acceptable for a long period operation, it could be operated till the repair time only.") \
    TEXT(ConditionDanger, L"There is a dangerous defect found on the machine, which can cause a damage of the machine. Machine shouldn’t be in operation.") \
    TEXT(Unbalance, L"Unbalance found.") \
    TEXT(Misalignment, L"Misalignment found.") \
    TEXT(Looseness, L"Looseness found.") \
    TEXT(Other, L"Other vibration problem sources found (not the unbalance, misalignment, looseness).") \
    TEXT(BearingFailure, L"Bearing failure found.")

// MoravDlg and Morav are two separate section names, so a text moved from one table to the other
// also changes its heading in a language file.
class MoravSection : public LanguageSection {
public:
    MoravSection()
        : LanguageSection(L"Morav")
    {
        ORV_REGISTER_TEXTS(MORAV_TEXTS);
    }

    // PercentDistribution starts with a bare percent sign and is plain text: as a printf format,
    // "% D" would be read as the start of a conversion.
    ORV_DECLARE_TEXTS(MORAV_TEXTS)
};

extern MoravSection MoravTexts;
