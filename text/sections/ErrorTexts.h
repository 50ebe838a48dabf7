#pragma once

#include "text/lang/LanguageSection.h"

#include <string>

// Error and condition texts of measurements and devices, shown in graphs, lists and status texts.
class ErrorSection : public LanguageSection {
public:
    ErrorSection();

    std::wstring InputBufFull;
    std::wstring NoSpace;
    std::wstring MaxMeas;
    std::wstring EndOfRec;
    std::wstring Head;
    std::wstring Connection;
    std::wstring HwNotFound;
    std::wstring Icp;
    std::wstring Overload;
    std::wstring NoData;
    std::wstring HiSpeed;
    std::wstring LoSpeed;
    std::wstring NoSpeed;
    std::wstring NoTrig;
    std::wstring UnstableAmplitude;
    std::wstring UnstablePhase;
    std::wstring UnstableSpeed;
    std::wstring Memory;
    std::wstring Unknown;
};

extern ErrorSection ErrorTexts;
