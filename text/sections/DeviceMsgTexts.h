#pragma once

#include "text/lang/LanguageSection.h"

#include <string>

// Status texts of the measuring devices while a measurement runs.
class DeviceMsgSection : public LanguageSection {
public:
    DeviceMsgSection();

    std::wstring ReadingFromInput;
    std::wstring MeasNotComplet;
    std::wstring Measuring;
    std::wstring WaitingTrig;
    std::wstring WaitingRetrig;
    std::wstring Init;
};

extern DeviceMsgSection DeviceMsgTexts;
