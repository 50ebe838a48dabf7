#pragma once

#include "text/lang/SectionTable.h"

// Titles of the launcher page and of its update-file selection.
#define LAUNCHER_TEXTS(TEXT) \
    TEXT(SelectMode, L"Select Mode") \
    TEXT(SelectUpdate, L"Select update file")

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
