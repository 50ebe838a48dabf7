#pragma once

#include "text/lang/LanguageSection.h"

#include <string>

// The names of the modules on the launcher and in module titles.
class ModulsSection : public LanguageSection {
public:
    ModulsSection();

    std::wstring Analyzer;
    std::wstring Route;
    std::wstring Runup;
    std::wstring Balancer;
    std::wstring Recorder;
    std::wstring Stethoscope;
    std::wstring MORAV;
    std::wstring Lubri;
    std::wstring Octave;
    std::wstring Calibration;
    std::wstring BumpTest;
    std::wstring Wex;
    std::wstring Tests;
    std::wstring Ultrasound;
};

extern ModulsSection ModulsTexts;
