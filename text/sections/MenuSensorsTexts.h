#pragma once

#include "text/lang/SectionTable.h"

// The sensor menu; Ac, Dc and Tacho also name the three kinds of input channel in channel texts.
#define MENU_SENSORS_TEXTS(TEXT) \
    TEXT(Ac, L"AC") \
    TEXT(Dc, L"DC") \
    TEXT(Tacho, L"Tacho") \
    TEXT(AllAcSensors, L"All AC Sensors") \
    TEXT(AllDcSensors, L"All DC Sensors") \
    TEXT(AllTachoSensors, L"All Tacho Sensors") \
    TEXT(AllBearings, L"All Bearings") \
    TEXT(AllIso, L"All ISO") \
    TEXT(SettlingProlongation, L"Settling Prolongation")

class MenuSensorsSection : public LanguageSection {
public:
    MenuSensorsSection()
        : LanguageSection(L"MenuSensors")
    {
        ORV_REGISTER_TEXTS(MENU_SENSORS_TEXTS);
    }

    ORV_DECLARE_TEXTS(MENU_SENSORS_TEXTS)
};

extern MenuSensorsSection MenuSensorsTexts;
