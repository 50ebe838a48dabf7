#pragma once

#include "text/lang/SectionTable.h"

// The ultrasound module: settings, scale, level, shock factor and the warning about the delay of
// the headphone signal.
#define ULTRASOUND_TEXTS(TEXT) \
    TEXT(UltrasoundSettings, L"Ultrasound\nSettings") \
    TEXT(ScaleMin, L"Scale - minimum") \
    TEXT(ScaleMax, L"Scale - maximum") \
    TEXT(Level, L"Level") \
    TEXT(ShockFactor, L"Shock Factor") \
    TEXT(Warning, L"Warning! Signal in headphones is about 1 second delayed.") \
    TEXT(AutoScaleBtn, L"Auto\nScale")

class UltrasoundSection : public LanguageSection {
public:
    UltrasoundSection()
        : LanguageSection(L"Ultrasound")
    {
        ORV_REGISTER_TEXTS(ULTRASOUND_TEXTS);
    }

    ORV_DECLARE_TEXTS(ULTRASOUND_TEXTS)
};

extern UltrasoundSection UltrasoundTexts;
