/*
 * Supplies the captions of the project commands, and one confirmation question, from a single
 * shared object.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The project menu of the project pages.
#define MENU_PROJECT_TEXTS(TEXT) \
    TEXT(New, L"New") \
    TEXT(Copy, L"Copy") \
    TEXT(Export, L"Export") \
    TEXT(ExportData, L"Export Data") \
    TEXT(ExportProject, L"Export Project") \
    TEXT(Rename, L"Rename") \
    TEXT(Delete, L"Delete") \
    TEXT(ClearData, L"Clear Data") \
    TEXT(ClearLastData, L"Clear Last Data") \
    TEXT(ClearLastDataQuestion, L"Clear Last Data?") \
    TEXT(Notices, L"Notices") \
    TEXT(ProjectList, L"Project List")

class MenuProjectSection : public LanguageSection {
public:
    MenuProjectSection()
        : LanguageSection(L"MenuProject")
    {
        // ClearLastDataQuestion is an entry of its own instead of ClearLastData with a question
        // mark added, because a question may need another word order in a translation.
        ORV_REGISTER_TEXTS(MENU_PROJECT_TEXTS);
    }

    ORV_DECLARE_TEXTS(MENU_PROJECT_TEXTS)
};

extern MenuProjectSection MenuProjectTexts;
