/*
 * Holds the Subtypes section's list title and its sixteen measurement names, registered and
 * declared from one macro table.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The list from which the user chooses a new basic measurement and the names of its entries.
#define SUBTYPES_TEXTS(TEXT) \
    TEXT(SelectSubtype, L"Select required measurement") \
    TEXT(GENERAL, L"GENERAL") \
    TEXT(SPEED, L"SPEED") \
    TEXT(ISO_RMS, L"ISO RMS") \
    TEXT(BEARING_RMS, L"BEARING RMS") \
    TEXT(LBEARING_RMS, L"LBEARING RMS") \
    TEXT(OVERALL_RMS, L"OVERALL RMS") \
    TEXT(ISO_0P, L"ISO 0-P") \
    TEXT(BEARING_0P, L"BEARING 0-P") \
    TEXT(LBEARING_0P, L"LBEARING 0-P") \
    TEXT(OVERALL_0P, L"OVERALL 0-P") \
    TEXT(ISO_TIME, L"ISO TIME") \
    TEXT(BEARING_TIME, L"BEARING TIME") \
    TEXT(LBEARING_TIME, L"LBEARING TIME") \
    TEXT(OVERALL_TIME, L"OVERALL TIME") \
    TEXT(ISO_SPEC, L"ISO SPECTRUM") \
    TEXT(OVERALL_SPEC, L"OVERALL SPECTRUM")

class SubtypesSection : public LanguageSection {
public:
    SubtypesSection()
        : LanguageSection(L"Subtypes")
    {
        // The key is a C++ identifier and can differ from the text shown: ISO_0P displays "ISO
        // 0-P" and ISO_SPEC displays "ISO SPECTRUM". Renaming a key changes what a language file
        // must contain.
        ORV_REGISTER_TEXTS(SUBTYPES_TEXTS);
    }

    ORV_DECLARE_TEXTS(SUBTYPES_TEXTS)
};

extern SubtypesSection SubtypesTexts;
