/*
 * Holds the PredefNotes section's texts as an indexed array instead of named members, with the
 * array size taken from the same table that fills it.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The predefined (factory) notes that the notes dialog offers, held as an array of 26 texts in key
// order (N0 first).
#define PREDEF_NOTES_TEXTS(TEXT) \
    TEXT(N0, L"Machine is not running") \
    TEXT(N1, L"New bearing") \
    TEXT(N2, L"New motor") \
    TEXT(N3, L"New coupling") \
    TEXT(N4, L"New belt") \
    TEXT(N5, L"Unsteady operation") \
    TEXT(N6, L"Dirty machine") \
    TEXT(N7, L"Oil under machine") \
    TEXT(N8, L"High noise") \
    TEXT(N9, L"Suspicious noise") \
    TEXT(N10, L"High temperature") \
    TEXT(N11, L"Gauge does not work correctly") \
    TEXT(N12, L"Machine under service") \
    TEXT(N13, L"Mounting bolt missing") \
    TEXT(N14, L"Mounting bolt broken") \
    TEXT(N15, L"Welds broken") \
    TEXT(N16, L"Structural cracks") \
    TEXT(N17, L"Floor cracks") \
    TEXT(N18, L"Foundation crack") \
    TEXT(N19, L"Corrosion") \
    TEXT(N20, L"Missing component") \
    TEXT(N21, L"Dust around machine") \
    TEXT(N22, L"Soft foot") \
    TEXT(N23, L"No lubrication") \
    TEXT(N24, L"Weak lubrication") \
    TEXT(N25, L"Oil/Grease flows from bearing")

class PredefNotesSection : public LanguageSection {
public:
    // Counted from the table, so adding a row after N25 makes this 27 and enlarges the array
    // without another edit.
    static constexpr size_t Count = ORV_TEXT_COUNT(PREDEF_NOTES_TEXTS);

    PredefNotesSection()
        : LanguageSection(L"PredefNotes")
    {
        ORV_REGISTER_TEXT_ARRAY(texts, PREDEF_NOTES_TEXTS);
    }

    // The index equals the number in the key: N25 is texts[25]. Inserting a row in the middle
    // would shift the later indexes away from their keys, so new notes belong at the end.
    std::array<LocalizedText, Count> texts;
};

extern PredefNotesSection PredefNotesTexts;
