/*
 * Holds the one text of the StethoscopeDialog section, using the same table, registration and
 * declaration pattern as the larger sections.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The stethoscope page and its playback settings.
#define STETHOSCOPE_DIALOG_TEXTS(TEXT) \
    TEXT(PlaybackSpeed, L"Playback speed")

class StethoscopeDialogSection : public LanguageSection {
public:
    StethoscopeDialogSection()
        : LanguageSection(L"StethoscopeDialog")
    {
        ORV_REGISTER_TEXTS(STETHOSCOPE_DIALOG_TEXTS);
    }

    ORV_DECLARE_TEXTS(STETHOSCOPE_DIALOG_TEXTS)
};

extern StethoscopeDialogSection StethoscopeDialogTexts;
