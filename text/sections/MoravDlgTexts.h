/*
 * Gives the MoravDlg section its four texts from one macro table, which both the constructor's
 * registration and the member declarations expand, so a new row reaches both.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Rows of the fault-source expert's settings dialog.
#define MORAV_DLG_TEXTS(TEXT) \
    TEXT(Channel, L"Channel") \
    TEXT(UseTacho, L"Use tacho") \
    TEXT(UseTachoYes, L"yes") \
    TEXT(UseTachoNo, L"no")

class MoravDlgSection : public LanguageSection {
public:
    MoravDlgSection()
        : LanguageSection(L"MoravDlg")
    {
        ORV_REGISTER_TEXTS(MORAV_DLG_TEXTS);
    }

    ORV_DECLARE_TEXTS(MORAV_DLG_TEXTS)
};

extern MoravDlgSection MoravDlgTexts;
