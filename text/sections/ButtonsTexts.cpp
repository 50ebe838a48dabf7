/*
 * Gives the soft keys and dialog buttons their English captions. The constructor of the global
 * object hands addText the member, a key equal to the member's name, the caption and, for two
 * entries, a note that explains the caption. Each call names its member, so the order of the calls
 * does not decide which caption a member gets.
 */
#include "text/sections/ButtonsTexts.h"

ButtonsSection ButtonsTexts;

ButtonsSection::ButtonsSection()
    : LanguageSection(L"Buttons")
{
    // The line feed is part of the caption: this one takes two lines, "Page" above "Up".
    addText(PageUp, L"PageUp", L"Page\nUp");
    addText(PageDown, L"PageDown", L"Page\nDown");
    addText(PreviousModes, L"PreviousModes", L"Previous\nModes");
    addText(NextModes, L"NextModes", L"Next\nModes");
    addText(MultiOn, L"MultiOn", L"Multi\non");
    addText(MultiOff, L"MultiOff", L"Multi\noff");
    // Key and caption differ here: the member and its key are "Delete" while the button shows the
    // shorter "Del".
    addText(Delete, L"Delete", L"Del");
    addText(DeleteAll, L"DeleteAll", L"Delete\nAll");
    addText(BackSpace, L"BackSpace", L"BackSp");
    addText(Start, L"Start", L"START");
    addText(StartNext, L"StartNext", L"START\nNEXT");
    addText(Stop, L"Stop", L"STOP");
    addText(Ok, L"Ok", L"OK");
    addText(Save, L"Save", L"Save");
    addText(Cancel, L"Cancel", L"Cancel");
    addText(Back, L"Back", L"Back");
    addText(Close, L"Close", L"Close");
    addText(Skip, L"Skip", L"Skip");
    addText(Rewrite, L"Rewrite", L"Rewrite");
    addText(Rename, L"Rename", L"Rename");
    addText(Shift, L"Shift", L"Shift");
    addText(MinMaxGraph, L"MinMaxGraph", L"Graph\nMax/Min");
    addText(GraphProperties, L"GraphProperties", L"Graph\nProperties");
    addText(ArrowSwitch, L"ArrowSwitch", L"Arrow\nMode");
    addText(Tab, L"Tab", L"Tab");
    addText(Content, L"Content", L"Content");
    addText(Edit, L"Edit", L"Edit");
    addText(EditTrial, L"EditTrial", L"Enter\nTrial");
    // The note carries a limit that the caption itself can't show: whatever replaces "DF" has at
    // most 5 letters.
    addText(EnterDF, L"EnterDF", L"Enter\nDF", L"DF: dynamic factor; at most 5 letters");
    addText(Trigger, L"Trigger", L"TRIGGER");
    addText(Properties, L"Properties", L"Properties");
    // Two line feeds make three lines, the most that a caption in this list takes.
    addText(SaveSelectionAs, L"SaveSelectionAs", L"Save\nSelection\nAs");
    addText(StandBy, L"StandBy", L"Stand\nby");
    addText(StopMeas, L"StopMeas", L"Stop\nMeas");
    addText(RunMeas, L"RunMeas", L"Run\nMeas");
    addText(AlwaysRunMeas, L"AlwaysRunMeas", L"Always\nRun\nMeas");
    addText(AlwaysNo, L"AlwaysNo", L"Always\nNo");
    addText(AlwaysContinue, L"AlwaysContinue", L"Always\nContinue");
    addText(Continue, L"Continue", L"Continue");
    // Capitalised for a button; the Common section keeps its own lower-case "yes" and "no".
    addText(Yes, L"Yes", L"Yes");
    addText(No, L"No", L"No");
    addText(ViewActual, L"ViewActual", L"View\nActual");
    addText(ViewTrend, L"ViewTrend", L"View\nTrend");
    addText(Find, L"Find", L"Find");
    addText(NewTest, L"NewTest", L"New\nTest");
    addText(PowerOff, L"PowerOff", L"Power\nOff", L"key that powers the instrument off");
    addText(ExportLog, L"ExportLog", L"Export\nLog");
}
