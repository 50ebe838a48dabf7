/*
 * Defines the AlphabetTexts object and registers the ten keypad texts under the keys "0" to "9",
 * so that an index into texts equals the digit on the key.
 */
#include "text/sections/AlphabetTexts.h"

AlphabetSection AlphabetTexts;

AlphabetSection::AlphabetSection()
    : LanguageSection(L"Alphabet")
{
    addText(texts[0], L"0", L"0@0.,;-+_/?!:<>%@.,;");
    addText(texts[1], L"1", L"1@ 1@space");
    addText(texts[2], L"2", L"2@abc2@abc");
    addText(texts[3], L"3", L"3@def3@def");
    addText(texts[4], L"4", L"4@ghi4@ghi");
    addText(texts[5], L"5", L"5@jkl5@jkl");
    addText(texts[6], L"6", L"6@mno6@mno");
    addText(texts[7], L"7", L"7@pqrs7@pqrs");
    addText(texts[8], L"8", L"8@tuv8@tuv");
    addText(texts[9], L"9", L"9@wxyz9@wxyz");
}
