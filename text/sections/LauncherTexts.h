#pragma once

#include "text/lang/SectionTable.h"

// Titles of the launcher page and of its update-file selection, and what a second start of the
// program is told.
#define LAUNCHER_TEXTS(TEXT) \
    TEXT(SelectMode, L"Select Mode") \
    TEXT(SelectUpdate, L"Select update file") \
    TEXT(AlreadyRunning, L"R2600 running", L"a second start of the program while it runs")

class LauncherSection : public LanguageSection {
public:
    LauncherSection()
        : LanguageSection(L"Launcher")
    {
        ORV_REGISTER_TEXTS(LAUNCHER_TEXTS);
    }

    ORV_DECLARE_TEXTS(LAUNCHER_TEXTS)
};

extern LauncherSection LauncherTexts;
