/*
 * Holds words and short templates that belong to no single dialog. The row list is expanded once
 * to declare the members and once to register them, so both follow the same rows. The notes in
 * some rows explain a short or ambiguous word or say what fills a placeholder.
 */
#pragma once

#include "text/lang/SectionTable.h"

// General words, units of time and question templates used throughout the user interface.
#define COMMON_TEXTS(TEXT) \
    TEXT(Amplitude, L"Amplitude") \
    TEXT(Speed, L"Speed") \
    TEXT(Mass, L"Mass") \
    TEXT(Default, L"default") \
    TEXT(On, L"on") \
    TEXT(Off, L"off") \
    TEXT(Yes, L"yes") \
    TEXT(No, L"no") \
    TEXT(Empty, L"Empty") \
    TEXT(Invalid, L"INVALID") \
    TEXT(Over, L"over", L"as in a value over a limit") \
    TEXT(DeleteQuestion, L"Delete %s?", L"%s: name of the item to delete") \
    TEXT(Exists, L"%s exists", L"%s: name of the project or item") \
    TEXT(HourShortcut, L"h", L"one letter for hour") \
    TEXT(MinuteShortcut, L"m", L"one letter for minute") \
    TEXT(SecondShortcut, L"s", L"one letter for second") \
    TEXT(UnitChanged, L"unit changed") \
    TEXT(IcpChanged, L"icp changed") \
    TEXT(SenssitivityChaged, L"sensitivity changed") \
    TEXT(ManualEntry, L"manual entry") \
    TEXT(UsedSensor, L"Used Sensor") \
    TEXT(UsedSensors, L"Used Sensors") \
    TEXT(PrepositionOn_OnChannel, L"on") \
    TEXT(OFFLINE, L"OFFLINE", L"shown when the application runs without measuring hardware")

class CommonSection : public LanguageSection {
public:
    CommonSection()
        : LanguageSection(L"Common")
    {
        // Needs the members to exist: the base class is built with the section name first, then
        // the members, and then this runs.
        ORV_REGISTER_TEXTS(COMMON_TEXTS);
    }

    // DeleteQuestion and Exists need one string argument each; the other texts are complete as
    // they stand.
    ORV_DECLARE_TEXTS(COMMON_TEXTS)
};

extern CommonSection CommonTexts;
