/*
 * Holds the NotesDlg section's eleven texts, registered and declared from one macro table.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Soft-key captions and titles of the notes dialog.
#define NOTES_DLG_TEXTS(TEXT) \
    TEXT(Select, L"Select") \
    TEXT(NewLine, L"New\nLine") \
    TEXT(Add, L"Add") \
    TEXT(Edit, L"Edit") \
    TEXT(EditText, L"Edit\nText") \
    TEXT(NotesList, L"Notes\nList") \
    TEXT(Delete, L"Delete") \
    TEXT(EditNote, L"Edit Note") \
    TEXT(UserFactory, L"User/\nFactory") \
    TEXT(SelectFactory, L"Select factory notice") \
    TEXT(SelectUser, L"Select user notice")

class NotesDlgSection : public LanguageSection {
public:
    NotesDlgSection()
        : LanguageSection(L"NotesDlg")
    {
        // A \n in a caption starts a new line on the key. A language file writes it as a backslash
        // and an n, as the DeleteAll test shows.
        ORV_REGISTER_TEXTS(NOTES_DLG_TEXTS);
    }

    ORV_DECLARE_TEXTS(NOTES_DLG_TEXTS)
};

extern NotesDlgSection NotesDlgTexts;
