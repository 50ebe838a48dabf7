#pragma once

#include "text/lang/LanguageSection.h"

#include <array>
#include <string>

// Texts of the bearing database's error codes; position 0 is "E1", position 8 "E9".
class BearingDatabaseErrorSection : public LanguageSection {
public:
    static constexpr size_t Count = 9;

    BearingDatabaseErrorSection();

    std::array<std::wstring, Count> texts;
};

extern BearingDatabaseErrorSection BearingDatabaseErrorTexts;
