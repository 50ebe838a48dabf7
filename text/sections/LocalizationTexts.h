#pragma once

#include "text/lang/LanguageSection.h"

#include <atomic>
#include <cstdint>
#include <string>

// The language file's own settings: the runtime locale and the code page of 8-bit texts.
class LocalizationSection : public LanguageSection {
public:
    static constexpr uint32_t DefaultCodePage = 1252;

    LocalizationSection();

    std::wstring Locale;
    std::wstring CodePageNum;

    // The code page in which 8-bit texts of this language are written, set when a language file is
    // loaded. Worker threads convert texts with it, hence atomic.
    std::atomic<uint32_t> codePage{DefaultCodePage};
};

extern LocalizationSection LocalizationTexts;
