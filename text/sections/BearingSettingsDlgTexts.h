#pragma once

#include "text/lang/SectionTable.h"

// Rows and choices of the bearing settings, the messages of reading and importing the bearing
// database, and the names of the four bearing fault frequencies.
#define BEARING_SETTINGS_DLG_TEXTS(TEXT) \
    TEXT(Reading, L"Reading Bearing Database") \
    TEXT(Import, L"Importing Bearing Database") \
    TEXT(Error, L"Bearing database error") \
    TEXT(BearingFaults, L"Bearing Faults") \
    TEXT(BearingType, L"Bearing Type") \
    TEXT(BearingTypeUndef, L"undef") \
    TEXT(BearingTypeUser, L"user") \
    TEXT(BearingTypeDatabase, L"database") \
    TEXT(BearingRotationRace, L"Rotating Race", L"which race (inner or outer) rotates while the other is fixed; not a speed") \
    TEXT(RotationRaceIn, L"inner") \
    TEXT(RotationRaceOut, L"outer") \
    TEXT(NB, L"Number of Balls") \
    TEXT(BD, L"Ball Diameter") \
    TEXT(PD, L"Bearing Pitch Diameter") \
    TEXT(FI, L"Contact Angle") \
    TEXT(FTF, L"FTF") \
    TEXT(BSF, L"BSF") \
    TEXT(BPFO, L"BPFO") \
    TEXT(BPFI, L"BPFI")

class BearingSettingsDlgSection : public LanguageSection {
public:
    BearingSettingsDlgSection()
        : LanguageSection(L"BearingSettingsDlg")
    {
        ORV_REGISTER_TEXTS(BEARING_SETTINGS_DLG_TEXTS);
    }

    ORV_DECLARE_TEXTS(BEARING_SETTINGS_DLG_TEXTS)
};

extern BearingSettingsDlgSection BearingSettingsDlgTexts;
