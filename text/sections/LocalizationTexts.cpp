/*
 * Defines the Localization section object, whose locale and code page are stored as texts, the
 * number included.
 */
#include "text/sections/LocalizationTexts.h"

LocalizationSection LocalizationTexts;

LocalizationSection::LocalizationSection()
    : LanguageSection(L"Localization")
{
    addText(Locale, L"Locale", L"English", L"locale name for the runtime library; not translated");
    addText(CodePageNum, L"CodePageNum", L"1252", L"Windows code page number; not translated");
}
