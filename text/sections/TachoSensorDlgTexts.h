/*
 * Holds the TachoSensorDlg section's three texts, registered and declared from one macro table.
 * The trigger level has volts fixed in its text, while MinSpeed names no unit.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Rows of the tacho sensor and sensor dialogs.
#define TACHO_SENSOR_DLG_TEXTS(TEXT) \
    TEXT(TachoLevel, L"Tacho Trig Level[V]") \
    TEXT(TachoPulsesPerRotation, L"Pulses per Rotation") \
    TEXT(MinSpeed, L"Min Speed")

class TachoSensorDlgSection : public LanguageSection {
public:
    TachoSensorDlgSection()
        : LanguageSection(L"TachoSensorDlg")
    {
        ORV_REGISTER_TEXTS(TACHO_SENSOR_DLG_TEXTS);
    }

    ORV_DECLARE_TEXTS(TACHO_SENSOR_DLG_TEXTS)
};

extern TachoSensorDlgSection TachoSensorDlgTexts;
