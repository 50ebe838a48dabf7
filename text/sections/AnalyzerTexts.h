/*
 * Declares the section "Analyzer" with twelve plain texts; none is a format, so a translation may
 * contain a '%'.
 */
#pragma once

#include "text/lang/SectionTable.h"

// The list titles and views of the analyser page.
#define ANALYZER_TEXTS(TEXT) \
    TEXT(Actual, L"Actual") \
    TEXT(TrendHistory, L"Trend/History") \
    TEXT(RouteList, L"Route List") \
    TEXT(MachineList, L"Machine List") \
    TEXT(PointList, L"Point List") \
    TEXT(MeasList, L"Meas List") \
    TEXT(Level1List, L"L1 List") \
    TEXT(SetList, L"Set List") \
    TEXT(TrendList, L"Trend List") \
    TEXT(Graph, L"Graph") \
    TEXT(NoMeasurement, L"No Measurements") \
    TEXT(Maximalized, L"maximalized")

class AnalyzerSection : public LanguageSection {
public:
    AnalyzerSection()
        : LanguageSection(L"Analyzer")
    {
        // Each member's name is also its key: renaming Level1List, shown as "L1 List", would leave
        // translations under the old key unread.
        ORV_REGISTER_TEXTS(ANALYZER_TEXTS);
    }

    ORV_DECLARE_TEXTS(ANALYZER_TEXTS)
};

extern AnalyzerSection AnalyzerTexts;
