/*
 * Supplies the labels of the global settings dialog and the words for the values that a setting
 * can take. In the list a setting's label comes first and its choices follow, with the label's
 * identifier as their prefix, as in CursorType, CursorTypeLinear and CursorTypeMaxs. One global
 * object carries them all.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Rows and choices of the global settings dialog.
#define GLOBAL_DLG_TEXTS(TEXT) \
    TEXT(RecPlaySpeed, L"Record Analysis Speed") \
    TEXT(RecPlaySpeedFast, L"fast") \
    TEXT(RecPlaySpeedRealTime, L"real time") \
    TEXT(RecAnalysisStart, L"Record Analysis Start") \
    TEXT(RecAnalysisStartContinue, L"continue") \
    TEXT(RecAnalysisStartBegin, L"begin") \
    TEXT(RecAnalysisStartAgain, L"again") \
    TEXT(RecAnalysisStartAsk, L"ask") \
    TEXT(CursorType, L"Cursor Type") \
    TEXT(CursorTypeLinear, L"linear") \
    TEXT(CursorTypeMaxs, L"maxs") \
    TEXT(ColorScheme, L"Background Color") \
    TEXT(ColorSchemeBlack, L"black") \
    TEXT(ColorSchemeWhite, L"white") \
    TEXT(ColorSchemeCreate, L"create") \
    TEXT(ButtonTextColor, L"Button Text Color") \
    TEXT(ButtonTextColorBlack, L"black") \
    TEXT(ButtonTextColorWhite, L"white") \
    TEXT(Grid, L"Graph Grid") \
    TEXT(AlignGraphs, L"Align Graphs") \
    TEXT(PeakList, L"Peaks List") \
    TEXT(FreqUnit, L"Frequency Unit") \
    TEXT(SpeedUnit, L"Speed Unit") \
    TEXT(PowerFrequency, L"Power/Line Frequency") \
    TEXT(PowerFrequencyUndef, L"undef") \
    TEXT(PhaseRange, L"Phase Range") \
    TEXT(DateFormat, L"Date Format") \
    TEXT(DisplayRouteValues, L"Display Route Values") \
    TEXT(RouteAutosave, L"Route Autosave") \
    TEXT(RouteSTARTButton, L"Route START Button") \
    TEXT(RouteSTARTButtonStart, L"start") \
    TEXT(RouteSTARTButtonStartNext, L"start next") \
    TEXT(CheckRouteSensors, L"Check Route Sensors") \
    TEXT(DisplaySmallValues, L"Display Small Values") \
    TEXT(IcpDelay, L"ICP Initialisation Delay[s]") \
    TEXT(StopIfIcpError, L"Stop if ICP Error") \
    TEXT(Units, L"Units") \
    TEXT(UnitsMetric, L"metric") \
    TEXT(UnitsImperial, L"imperial") \
    TEXT(UnitsBoth, L"both") \
    TEXT(SpectraInCascade, L"Displayed Spectra in Cascade") \
    TEXT(Language, L"Language")

// Labels and choices become members of the same kind, and nothing here records which choice
// belongs to which setting; the code that shows a row must pair them.
class GlobalDlgSection : public LanguageSection {
public:
    GlobalDlgSection()
        : LanguageSection(L"GlobalDlg")
    {
        ORV_REGISTER_TEXTS(GLOBAL_DLG_TEXTS);
    }

    // Black and white occur twice, for the background and for the button text, so each can be
    // worded on its own. IcpDelay has its unit, seconds, written in the label.
    ORV_DECLARE_TEXTS(GLOBAL_DLG_TEXTS)
};

extern GlobalDlgSection GlobalDlgTexts;
