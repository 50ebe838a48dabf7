/*
 * Holds the Stethoscope section's six texts, registered and declared from one macro table. Mute
 * and Unmute are separate keys, so neither caption is built from the other.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The stethoscope page and its playback settings.
#define STETHOSCOPE_TEXTS(TEXT) \
    TEXT(PeakLevel, L"Peak Level") \
    TEXT(Buffering, L"Buffering") \
    TEXT(Volume, L"Volume") \
    TEXT(PlaybackSettings, L"Playback Settings") \
    TEXT(Mute, L"Mute") \
    TEXT(Unmute, L"Unmute")

class StethoscopeSection : public LanguageSection {
public:
    StethoscopeSection()
        : LanguageSection(L"Stethoscope")
    {
        ORV_REGISTER_TEXTS(STETHOSCOPE_TEXTS);
    }

    ORV_DECLARE_TEXTS(STETHOSCOPE_TEXTS)
};

extern StethoscopeSection StethoscopeTexts;
