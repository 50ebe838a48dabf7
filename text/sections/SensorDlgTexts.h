/*
 * Holds the SensorDlg section's nine texts, registered and declared from one macro table.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Rows of the tacho sensor and sensor dialogs.
#define SENSOR_DLG_TEXTS(TEXT) \
    TEXT(Name, L"Name") \
    TEXT(DcGapChannel, L"DC gap channel") \
    TEXT(DcGapChannelUndef, L"undef") \
    TEXT(Position, L"Position[°]") \
    TEXT(PositionUndef, L"undef") \
    TEXT(Icp, L"ICP") \
    TEXT(Sensitivity, L"Sensitivity") \
    TEXT(Unit, L"Unit") \
    TEXT(Offset, L"Offset")

class SensorDlgSection : public LanguageSection {
public:
    SensorDlgSection()
        : LanguageSection(L"SensorDlg")
    {
        ORV_REGISTER_TEXTS(SENSOR_DLG_TEXTS);
    }

    // The two "undef" texts have separate keys, so a language can word them differently for a
    // channel and for a position.
    ORV_DECLARE_TEXTS(SENSOR_DLG_TEXTS)
};

extern SensorDlgSection SensorDlgTexts;
