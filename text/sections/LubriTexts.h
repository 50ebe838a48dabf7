/*
 * Holds the lubrication captions as members of one shared object; Grease and Greased are separate
 * entries, so each wording can change alone.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The lubrication module and its settings.
#define LUBRI_TEXTS(TEXT) \
    TEXT(Settings, L"Lubri Settings") \
    TEXT(Grease, L"Grease") \
    TEXT(Greased, L"Greased") \
    TEXT(Of, L"of")

class LubriSection : public LanguageSection {
public:
    LubriSection()
        : LanguageSection(L"Lubri")
    {
        ORV_REGISTER_TEXTS(LUBRI_TEXTS);
    }

    ORV_DECLARE_TEXTS(LUBRI_TEXTS)
};

extern LubriSection LubriTexts;
