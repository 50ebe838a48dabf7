#pragma once

#include "text/lang/LanguageSection.h"

#include <string>

// Titles of the launcher page and of its update-file selection.
class LauncherSection : public LanguageSection {
public:
    LauncherSection();

    std::wstring SelectMode;
    std::wstring SelectUpdate;
};

extern LauncherSection LauncherTexts;
