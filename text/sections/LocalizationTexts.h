#pragma once

#include "text/lang/SectionTable.h"

// The language file's own settings: the runtime locale and the code page of 8-bit texts (a loaded
// file hands its code page to setLanguageCodePage in core/util/CodePageText.h).
#define LOCALIZATION_TEXTS(TEXT) \
    TEXT(Locale, L"English", L"locale name for the runtime library; not translated") \
    TEXT(CodePageNum, L"1252", L"Windows code page number; not translated")

class LocalizationSection : public LanguageSection {
public:
    LocalizationSection()
        : LanguageSection(L"Localization")
    {
        ORV_REGISTER_TEXTS(LOCALIZATION_TEXTS);
    }

    ORV_DECLARE_TEXTS(LOCALIZATION_TEXTS)
};

extern LocalizationSection LocalizationTexts;
