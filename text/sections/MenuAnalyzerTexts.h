/*
 * Keeps the captions of the measurement tree's menu, together with short forms for places with
 * little room, in one shared section object.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The analyser page's menu of the measurement tree (sets and the levels L1 and L2, checks, speed
// entry).
#define MENU_ANALYZER_TEXTS(TEXT) \
    TEXT(NewSet, L"New Set") \
    TEXT(NewLevel1, L"New L1/Set") \
    TEXT(NewLevel2, L"New L2/L1/Set") \
    TEXT(SetShortcut, L"S", L"abbreviation of Set, as short as possible") \
    TEXT(Level1Shortcut, L"L1", L"abbreviation of L1, as short as possible") \
    TEXT(Level2Shortcut, L"L2", L"abbreviation of L2, as short as possible") \
    TEXT(ClearChecks, L"Clear Checks") \
    TEXT(SaveData, L"Save Data") \
    TEXT(ExportToAnalyzer, L"Export to analyzer") \
    TEXT(ExportToRunup, L"Export to runup") \
    TEXT(EnterSpeed, L"Enter Speed") \
    TEXT(CancelSpeed, L"Cancel Speed")

class MenuAnalyzerSection : public LanguageSection {
public:
    MenuAnalyzerSection()
        : LanguageSection(L"MenuAnalyzer")
    {
        // SetShortcut, Level1Shortcut and Level2Shortcut are entries of their own rather than cut
        // from the long captions, because the first letters of a translated word need not make a
        // usable abbreviation.
        ORV_REGISTER_TEXTS(MENU_ANALYZER_TEXTS);
    }

    ORV_DECLARE_TEXTS(MENU_ANALYZER_TEXTS)
};

extern MenuAnalyzerSection MenuAnalyzerTexts;
