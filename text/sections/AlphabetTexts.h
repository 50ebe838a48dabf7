#pragma once

#include "text/lang/LanguageSection.h"

#include <array>
#include <string>

// The keys 0 to 9 of the text-entry keypad, in key order. Each text is the key's digit, the
// characters that repeated presses cycle through and the label under the digit, separated by '@'.
class AlphabetSection : public LanguageSection {
public:
    static constexpr size_t Count = 10;

    AlphabetSection();

    std::array<std::wstring, Count> texts;
};

extern AlphabetSection AlphabetTexts;
