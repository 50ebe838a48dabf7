/*
 * Declares the section "AnalyzerExport" with four messages, three of which take one %s; a
 * translation that does not take exactly that value is refused and the English message stays.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Messages of the analyser's project export.
#define ANALYZER_EXPORT_TEXTS(TEXT) \
    TEXT(CannotOpen, L"Cannot open %s", L"%s: project name") \
    TEXT(CannotExport, L"Cannot export %s", L"%s: project name") \
    TEXT(ProjectIsStructured, L"Project is structured") \
    TEXT(CannotSave, L"Cannot save %s", L"%s: project name")

class AnalyzerExportSection : public LanguageSection {
public:
    AnalyzerExportSection()
        : LanguageSection(L"AnalyzerExport")
    {
        ORV_REGISTER_TEXTS(ANALYZER_EXPORT_TEXTS);
    }

    // No semicolon follows, since each row expands to a declaration with its own.
    ORV_DECLARE_TEXTS(ANALYZER_EXPORT_TEXTS)
};

extern AnalyzerExportSection AnalyzerExportTexts;
