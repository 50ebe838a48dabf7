/*
 * Keeps the bearing database's error messages in an array, so that a message is picked by position
 * instead of by member name. The order of the rows in the list decides which position a message
 * gets.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Texts of the bearing database's error codes; position 0 is "E1", position 8 "E9".
#define BEARING_DATABASE_ERROR_TEXTS(TEXT) \
    TEXT(E1, L"Unknown error in bearing database") \
    TEXT(E2, L"Bearing database could not be found") \
    TEXT(E3, L"Could not read from bearing database") \
    TEXT(E4, L"Could not write to bearing database") \
    TEXT(E5, L"Unvalid bearing database file") \
    TEXT(E6, L"Uncompatible bearing database file") \
    TEXT(E7, L"Damaged bearing database file") \
    TEXT(E8, L"Verification error") \
    TEXT(E9, L"Verification error (reading)")

class BearingDatabaseErrorSection : public LanguageSection {
public:
    // Counted from the list at compile time: nine rows give positions 0 to 8.
    static constexpr size_t Count = ORV_TEXT_COUNT(BEARING_DATABASE_ERROR_TEXTS);

    BearingDatabaseErrorSection()
        : LanguageSection(L"BearingDatabaseError")
    {
        ORV_REGISTER_TEXT_ARRAY(texts, BEARING_DATABASE_ERROR_TEXTS);
    }

    // Indexing with [] does no range check, so a position must be below Count.
    std::array<LocalizedText, Count> texts;
};

extern BearingDatabaseErrorSection BearingDatabaseErrorTexts;
