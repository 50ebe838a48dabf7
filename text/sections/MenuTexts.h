#pragma once

#include "text/lang/LanguageSection.h"

#include <string>

// Entries of the module pages' main menus and the captions of the page keys that open them.
class MenuSection : public LanguageSection {
public:
    MenuSection();

    std::wstring Project;
    std::wstring Set;
    std::wstring Route;
    std::wstring Machine;
    std::wstring Level1;
    std::wstring Level2;
    std::wstring Point;
    std::wstring Sensors;
    std::wstring Update;
    std::wstring Settings;
    std::wstring MoravSettings;
    std::wstring LubriSettings;
    std::wstring PlaybackSettings;
    std::wstring Meas;
    std::wstring Trend;
    std::wstring Record;
    std::wstring BalancerSettings;
    std::wstring Global;
    std::wstring MainScreen;
    std::wstring CloseProject;
    std::wstring Exit;
};

extern MenuSection MenuTexts;
