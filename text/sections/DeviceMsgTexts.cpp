/*
 * Gives measurement status messages their English wording when the global object is constructed.
 */
#include "text/sections/DeviceMsgTexts.h"

DeviceMsgSection DeviceMsgTexts;

DeviceMsgSection::DeviceMsgSection()
    : LanguageSection(L"DeviceMsg")
{
    addText(ReadingFromInput, L"ReadingFromInput", L"Reading from Input Buffer");
    addText(MeasNotComplet, L"MeasNotComplet", L"Measurement is not completed");
    addText(Measuring, L"Measuring", L"Measuring");
    addText(WaitingTrig, L"WaitingTrig", L"Waiting for trigger");
    // Kept apart from WaitingTrig, so that waiting for a trigger and waiting for a retrigger read
    // differently.
    addText(WaitingRetrig, L"WaitingRetrig", L"Waiting for retrig");
    addText(Init, L"Init", L"Device Initialisation");
}
