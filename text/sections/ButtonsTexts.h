/*
 * Holds the button captions as named members of a single shared section. One row list is passed to
 * two macros, one that declares the members and one that registers them. A row gives the
 * identifier, the caption and sometimes a note on the caption.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Captions of the soft keys and dialog buttons; a line feed splits a soft-key caption into lines.
#define BUTTONS_TEXTS(TEXT) \
    TEXT(PageUp, L"Page\nUp") \
    TEXT(PageDown, L"Page\nDown") \
    TEXT(PreviousModes, L"Previous\nModes") \
    TEXT(NextModes, L"Next\nModes") \
    TEXT(MultiOn, L"Multi\non") \
    TEXT(MultiOff, L"Multi\noff") \
    TEXT(Delete, L"Del") \
    TEXT(DeleteAll, L"Delete\nAll") \
    TEXT(BackSpace, L"BackSp") \
    TEXT(Start, L"START") \
    TEXT(StartNext, L"START\nNEXT") \
    TEXT(Stop, L"STOP") \
    TEXT(Ok, L"OK") \
    TEXT(Save, L"Save") \
    TEXT(Cancel, L"Cancel") \
    TEXT(Back, L"Back") \
    TEXT(Close, L"Close") \
    TEXT(Skip, L"Skip") \
    TEXT(Rewrite, L"Rewrite") \
    TEXT(Rename, L"Rename") \
    TEXT(Shift, L"Shift") \
    TEXT(MinMaxGraph, L"Graph\nMax/Min") \
    TEXT(GraphProperties, L"Graph\nProperties") \
    TEXT(ArrowSwitch, L"Arrow\nMode") \
    TEXT(Tab, L"Tab") \
    TEXT(Content, L"Content") \
    TEXT(Edit, L"Edit") \
    TEXT(EditTrial, L"Enter\nTrial") \
    TEXT(EnterDF, L"Enter\nDF", L"DF: dynamic factor; at most 5 letters") \
    TEXT(Trigger, L"TRIGGER") \
    TEXT(Properties, L"Properties") \
    TEXT(SaveSelectionAs, L"Save\nSelection\nAs") \
    TEXT(StandBy, L"Stand\nby") \
    TEXT(StopMeas, L"Stop\nMeas") \
    TEXT(RunMeas, L"Run\nMeas") \
    TEXT(AlwaysRunMeas, L"Always\nRun\nMeas") \
    TEXT(AlwaysNo, L"Always\nNo") \
    TEXT(AlwaysContinue, L"Always\nContinue") \
    TEXT(Continue, L"Continue") \
    TEXT(Yes, L"Yes") \
    TEXT(No, L"No") \
    TEXT(ViewActual, L"View\nActual") \
    TEXT(ViewTrend, L"View\nTrend") \
    TEXT(Find, L"Find") \
    TEXT(NewTest, L"New\nTest") \
    TEXT(PowerOff, L"Power\nOff", L"key that powers the instrument off") \
    TEXT(ExportLog, L"Export\nLog") \
    TEXT(Remote, L"Remote", L"key that starts the remote-control program")

// Members are reached by name, as in ButtonsTexts.Ok, so a misspelt name stops the build instead
// of showing a wrong caption.
class ButtonsSection : public LanguageSection {
public:
    // The section name sets these texts apart from other sections that use the same identifiers,
    // such as Yes and No in "Common".
    ButtonsSection()
        : LanguageSection(L"Buttons")
    {
        // The list macro is passed by name, without arguments, so that the registering macro can
        // expand it with a TEXT of its own.
        ORV_REGISTER_TEXTS(BUTTONS_TEXTS);
    }

    ORV_DECLARE_TEXTS(BUTTONS_TEXTS)
};

// Constructing this object is what fills the captions, so code that runs during static
// initialization in another source file can't count on them being there yet.
extern ButtonsSection ButtonsTexts;
