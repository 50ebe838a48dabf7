#pragma once

#include "text/lang/LanguageSection.h"

#include <array>
#include <string>

// Texts of the storage and project error codes; the position is the code (see InterfaceError.h).
class InterfaceErrorSection : public LanguageSection {
public:
    static constexpr size_t Count = 31;

    InterfaceErrorSection();

    std::array<std::wstring, Count> texts;
};

extern InterfaceErrorSection InterfaceErrorTexts;
