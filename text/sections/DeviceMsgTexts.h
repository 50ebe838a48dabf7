/*
 * Holds the messages that tell the user what a measuring device is doing or why nothing is
 * measured. They are members of one section object, declared and registered from the same row
 * list.
 */
#pragma once

#include "text/lang/SectionTable.h"

// Status texts of the measuring devices while a measurement runs.
#define DEVICE_MSG_TEXTS(TEXT) \
    TEXT(ReadingFromInput, L"Reading from Input Buffer") \
    TEXT(MeasNotComplet, L"Measurement is not completed") \
    TEXT(Measuring, L"Measuring") \
    TEXT(WaitingTrig, L"Waiting for trigger") \
    TEXT(WaitingRetrig, L"Waiting for retrig") \
    TEXT(Init, L"Device Initialisation") \
    TEXT(RealTime, L"RT", L"the units keep pace with the signal") \
    TEXT(NonRealTime, L"nonRT", L"the units fall behind the signal") \
    TEXT(NoUnit, L"No measuring unit answers.\nTo measure without one, choose a demo file or a record\nunder %s > %s.", \
        L"%s: the Global key's menu, then its Signal Source entry") \
    TEXT(NoUnitOnThisPage, L"No measuring unit answers.\nThis page measures with a measuring unit only.", \
        L"on the pages that measure the measuring unit whatever the signal source")

class DeviceMsgSection : public LanguageSection {
public:
    DeviceMsgSection()
        : LanguageSection(L"DeviceMsg")
    {
        ORV_REGISTER_TEXTS(DEVICE_MSG_TEXTS);
    }

    // NoUnit takes two strings in a fixed order, the menu first and its entry second: "Global" and
    // "Signal Source" give "under Global > Signal Source." NoUnitOnThisPage takes none, as it
    // names no other source.
    ORV_DECLARE_TEXTS(DEVICE_MSG_TEXTS)
};

extern DeviceMsgSection DeviceMsgTexts;
