#pragma once

#include "text/lang/LanguageSection.h"

#include <string>

// Captions of the soft keys and dialog buttons; a line feed splits a soft-key caption into lines.
class ButtonsSection : public LanguageSection {
public:
    ButtonsSection();

    std::wstring PageUp;
    std::wstring PageDown;
    std::wstring PreviousModes;
    std::wstring NextModes;
    std::wstring MultiOn;
    std::wstring MultiOff;
    std::wstring Delete;
    std::wstring DeleteAll;
    std::wstring BackSpace;
    std::wstring Start;
    std::wstring StartNext;
    std::wstring Stop;
    std::wstring Ok;
    std::wstring Save;
    std::wstring Cancel;
    std::wstring Back;
    std::wstring Close;
    std::wstring Skip;
    std::wstring Rewrite;
    std::wstring Rename;
    std::wstring Shift;
    std::wstring MinMaxGraph;
    std::wstring GraphProperties;
    std::wstring ArrowSwitch;
    std::wstring Tab;
    std::wstring Content;
    std::wstring Edit;
    std::wstring EditTrial;
    std::wstring EnterDF;
    std::wstring Trigger;
    std::wstring Properties;
    std::wstring SaveSelectionAs;
    std::wstring StandBy;
    std::wstring StopMeas;
    std::wstring RunMeas;
    std::wstring AlwaysRunMeas;
    std::wstring AlwaysNo;
    std::wstring AlwaysContinue;
    std::wstring Continue;
    std::wstring Yes;
    std::wstring No;
    std::wstring ViewActual;
    std::wstring ViewTrend;
    std::wstring Find;
    std::wstring NewTest;
    std::wstring PowerOff;
    std::wstring ExportLog;
};

extern ButtonsSection ButtonsTexts;
