/*
 * Supplies the captions for creating, changing and exporting measurements from one macro list.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The measurement menu of the analyser page (new, copy, edit, delete, information, exports).
#define MENU_MEAS_TEXTS(TEXT) \
    TEXT(NewAdvanced, L"New Advanced") \
    TEXT(NewBasic, L"New Basic") \
    TEXT(Copy, L"Copy") \
    TEXT(Edit, L"Edit") \
    TEXT(Delete, L"Delete") \
    TEXT(Info, L"Info") \
    TEXT(ExportToUff, L"Export to uff") \
    TEXT(ExportToWav, L"Export to wav") \
    TEXT(ExportToCsv, L"Export to csv") \
    TEXT(ExportToCsvAll, L"Export to csv (all)")

class MenuMeasSection : public LanguageSection {
public:
    MenuMeasSection()
        : LanguageSection(L"MenuMeas")
    {
        // ExportToCsv and ExportToCsvAll differ in English only by "(all)", so a translation has
        // to keep them distinguishable in the menu.
        ORV_REGISTER_TEXTS(MENU_MEAS_TEXTS);
    }

    ORV_DECLARE_TEXTS(MENU_MEAS_TEXTS)
};

extern MenuMeasSection MenuMeasTexts;
