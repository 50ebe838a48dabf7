/*
 * Builds the SignalSource section by adding five texts, each given as a member, its key and its
 * English default.
 */
#include "text/sections/SignalSourceTexts.h"

SignalSourceSection SignalSourceTexts;

SignalSourceSection::SignalSourceSection()
    : LanguageSection(L"SignalSource")
{
    addText(SignalSource, L"SignalSource", L"Signal Source");
    addText(SelectSignalSource, L"SelectSignalSource", L"Select signal source");
    addText(Live, L"Live", L"Live");
    addText(Demo, L"Demo", L"Demo");
    addText(Record, L"Record", L"Record");
}
