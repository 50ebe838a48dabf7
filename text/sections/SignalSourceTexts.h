#pragma once

#include "text/lang/LanguageSection.h"

#include <string>

// The choice of the signal source: live measuring hardware, demo file or record.
class SignalSourceSection : public LanguageSection {
public:
    SignalSourceSection();

    std::wstring SignalSource;
    std::wstring SelectSignalSource;
    std::wstring Live;
    std::wstring Demo;
    std::wstring Record;
};

extern SignalSourceSection SignalSourceTexts;
