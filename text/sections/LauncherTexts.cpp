/*
 * Defines the Launcher section object and registers captions under their member names.
 */
#include "text/sections/LauncherTexts.h"

LauncherSection LauncherTexts;

LauncherSection::LauncherSection()
    : LanguageSection(L"Launcher")
{
    addText(SelectMode, L"SelectMode", L"Select Mode");
    addText(SelectUpdate, L"SelectUpdate", L"Select update file");
}
