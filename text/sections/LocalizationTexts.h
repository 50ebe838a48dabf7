#pragma once

#include "text/lang/SectionTable.h"

#include <atomic>
#include <cstdint>

// The language file's own settings: the runtime locale and the code page of 8-bit texts.
#define LOCALIZATION_TEXTS(TEXT) \
    TEXT(Locale, L"English", L"locale name for the runtime library; not translated") \
    TEXT(CodePageNum, L"1252", L"Windows code page number; not translated")

class LocalizationSection : public LanguageSection {
public:
    static constexpr uint32_t DefaultCodePage = 1252;

    LocalizationSection()
        : LanguageSection(L"Localization")
    {
        ORV_REGISTER_TEXTS(LOCALIZATION_TEXTS);
    }

    ORV_DECLARE_TEXTS(LOCALIZATION_TEXTS)

    // The code page in which 8-bit texts of this language are written, set when a language file is
    // loaded. Worker threads convert texts with it, hence atomic.
    std::atomic<uint32_t> codePage{DefaultCodePage};
};

extern LocalizationSection LocalizationTexts;
