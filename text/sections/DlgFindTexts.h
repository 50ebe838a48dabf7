/*
 * Declares a section with a single message, for a search whose item does not exist, shared through
 * one global object.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The message of the find dialog.
#define DLG_FIND_TEXTS(TEXT) \
    TEXT(ItemNotExists, L"Entered item does not exist")

class DlgFindSection : public LanguageSection {
public:
    DlgFindSection()
        : LanguageSection(L"DlgFind")
    {
        ORV_REGISTER_TEXTS(DLG_FIND_TEXTS);
    }

    ORV_DECLARE_TEXTS(DLG_FIND_TEXTS)
};

extern DlgFindSection DlgFindTexts;
