#pragma once

#include "text/lang/LanguageSection.h"

#include <string>

// General words, units of time and question templates used throughout the user interface.
class CommonSection : public LanguageSection {
public:
    CommonSection();

    std::wstring Amplitude;
    std::wstring Speed;
    std::wstring Mass;
    std::wstring Default;
    std::wstring On;
    std::wstring Off;
    std::wstring Yes;
    std::wstring No;
    std::wstring Empty;
    std::wstring Invalid;
    std::wstring Over;
    std::wstring DeleteQuestion;
    std::wstring Exists;
    std::wstring HourShortcut;
    std::wstring MinuteShortcut;
    std::wstring SecondShortcut;
    std::wstring UnitChanged;
    std::wstring IcpChanged;
    std::wstring SenssitivityChaged;
    std::wstring ManualEntry;
    std::wstring UsedSensor;
    std::wstring UsedSensors;
    std::wstring PrepositionOn_OnChannel;
    std::wstring OFFLINE;
};

extern CommonSection CommonTexts;
