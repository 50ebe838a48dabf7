/*
 * Makes the channel caption of the lubrication dialog available through a shared section object,
 * kept apart from the section named Lubri.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The lubrication module and its settings.
#define LUBRI_DLG_TEXTS(TEXT) \
    TEXT(Channel, L"Channel")

class LubriDlgSection : public LanguageSection {
public:
    LubriDlgSection()
        : LanguageSection(L"LubriDlg")
    {
        ORV_REGISTER_TEXTS(LUBRI_DLG_TEXTS);
    }

    ORV_DECLARE_TEXTS(LUBRI_DLG_TEXTS)
};

extern LubriDlgSection LubriDlgTexts;
