#pragma once

#include "text/lang/SectionTable.h"

// The keys 0 to 9 of the text-entry keypad, in key order. Each text is the key's digit, the
// characters that repeated presses cycle through and the label under the digit, separated by '@'.
#define ALPHABET_TEXTS(TEXT) \
    TEXT(0, L"0@0.,;-+_/?!:<>%@.,;") \
    TEXT(1, L"1@ 1@space") \
    TEXT(2, L"2@abc2@abc") \
    TEXT(3, L"3@def3@def") \
    TEXT(4, L"4@ghi4@ghi") \
    TEXT(5, L"5@jkl5@jkl") \
    TEXT(6, L"6@mno6@mno") \
    TEXT(7, L"7@pqrs7@pqrs") \
    TEXT(8, L"8@tuv8@tuv") \
    TEXT(9, L"9@wxyz9@wxyz")

class AlphabetSection : public LanguageSection {
public:
    static constexpr size_t Count = ORV_TEXT_COUNT(ALPHABET_TEXTS);

    AlphabetSection()
        : LanguageSection(L"Alphabet")
    {
        ORV_REGISTER_TEXT_ARRAY(texts, ALPHABET_TEXTS);
    }

    std::array<LocalizedText, Count> texts;
};

extern AlphabetSection AlphabetTexts;
