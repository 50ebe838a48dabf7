#pragma once

#include "text/lang/LanguageSection.h"

#include <string>

// The message of the find dialog.
class DlgFindSection : public LanguageSection {
public:
    DlgFindSection();

    std::wstring ItemNotExists;
};

extern DlgFindSection DlgFindTexts;
