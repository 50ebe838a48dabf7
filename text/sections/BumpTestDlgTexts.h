/*
 * Supplies the labels for the bump test's settings through one shared section object.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The bump test page's instructions and its settings.
#define BUMP_TEST_DLG_TEXTS(TEXT) \
    TEXT(Channel, L"Channel") \
    TEXT(Hits, L"Hits") \
    TEXT(PretrigPercent, L"Pretrig[%]") \
    TEXT(AmplTrigLevelPewrcent, L"Ampl Trig Level[%]")

class BumpTestDlgSection : public LanguageSection {
public:
    BumpTestDlgSection()
        : LanguageSection(L"BumpTestDlg")
    {
        ORV_REGISTER_TEXTS(BUMP_TEST_DLG_TEXTS);
    }

    // Two labels hold a bare percent sign, which a printf-style call would read as a conversion,
    // so they are for display as they stand.
    ORV_DECLARE_TEXTS(BUMP_TEST_DLG_TEXTS)
};

extern BumpTestDlgSection BumpTestDlgTexts;
