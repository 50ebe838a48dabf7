/*
 * Keeps the module names in one shared object, so that the launcher and a module's title take the
 * same wording from one place.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The names of the modules on the launcher and in module titles.
#define MODULS_TEXTS(TEXT) \
    TEXT(Analyzer, L"Analyzer") \
    TEXT(Route, L"Route") \
    TEXT(Runup, L"Runup") \
    TEXT(Balancer, L"Balancer") \
    TEXT(Recorder, L"Recorder") \
    TEXT(Stethoscope, L"Stethoscope") \
    TEXT(MORAV, L"MORAV") \
    TEXT(Lubri, L"Lubri") \
    TEXT(Octave, L"Octave Analysis") \
    TEXT(Calibration, L"Calibration") \
    TEXT(BumpTest, L"Bump Test") \
    TEXT(Wex, L"WEX") \
    TEXT(Tests, L"Tests") \
    TEXT(Ultrasound, L"Ultrasound")

class ModulsSection : public LanguageSection {
public:
    ModulsSection()
        : LanguageSection(L"Moduls")
    {
        // An entry here supplies only a name. Adding one declares and registers a text but does
        // not by itself make a module appear.
        ORV_REGISTER_TEXTS(MODULS_TEXTS);
    }

    ORV_DECLARE_TEXTS(MODULS_TEXTS)
};

extern ModulsSection ModulsTexts;
