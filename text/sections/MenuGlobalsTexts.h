/*
 * Provides the captions of the settings and commands that do not depend on the page, through one
 * shared object built at program start.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The global settings menu that the page base offers on every page.
#define MENU_GLOBALS_TEXTS(TEXT) \
    TEXT(About, L"About...") \
    TEXT(Help, L"Help", L"command that opens the help") \
    TEXT(UserNotices, L"User Notices Settings") \
    TEXT(Profiles, L"Profiles") \
    TEXT(TriggerSettings, L"Trigger Settings") \
    TEXT(GlobalSettings, L"Global Settings") \
    TEXT(Appearance, L"Appearance") \
    TEXT(SpecSettings, L"Spectrum Settings") \
    TEXT(DateTime, L"Date/Time") \
    TEXT(Screenshot, L"Screenshot") \
    TEXT(PowerOff, L"Power Off") \
    TEXT(Brightness, L"Brightness")

class MenuGlobalsSection : public LanguageSection {
public:
    MenuGlobalsSection()
        : LanguageSection(L"MenuGlobals")
    {
        // Help carries a note that it is a command. The English word alone does not show a
        // translator whether a noun or a verb is wanted.
        ORV_REGISTER_TEXTS(MENU_GLOBALS_TEXTS);
    }

    ORV_DECLARE_TEXTS(MENU_GLOBALS_TEXTS)
};

extern MenuGlobalsSection MenuGlobalsTexts;
