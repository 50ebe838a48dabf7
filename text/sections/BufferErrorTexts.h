#pragma once

#include "text/lang/LanguageSection.h"

#include <array>
#include <string>

// Texts of the result codes of the measurement set-up check; position 0 is "E1", position 10 "E11".
class BufferErrorSection : public LanguageSection {
public:
    static constexpr size_t Count = 11;

    BufferErrorSection();

    std::array<std::wstring, Count> texts;
};

extern BufferErrorSection BufferErrorTexts;
