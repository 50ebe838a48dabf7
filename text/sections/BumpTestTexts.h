/*
 * Supplies the prompts that lead the user through a bump test, from pressing Start to pressing
 * Stop.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The bump test page's instructions and its settings.
#define BUMP_TEST_TEXTS(TEXT) \
    TEXT(Settings, L"Settings") \
    TEXT(Mesg1, L"Press Start for measuring") \
    TEXT(Mesg2, L"Make one or more hits, then press Stop") \
    TEXT(Mesg3, L"Make %d hits", L"%d: number of hits")

class BumpTestSection : public LanguageSection {
public:
    BumpTestSection()
        : LanguageSection(L"BumpTest")
    {
        ORV_REGISTER_TEXTS(BUMP_TEST_TEXTS);
    }

    // Mesg3 is a format that needs one int: with 3 it reads "Make 3 hits".
    ORV_DECLARE_TEXTS(BUMP_TEST_TEXTS)
};

extern BumpTestSection BumpTestTexts;
