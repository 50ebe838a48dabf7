/*
 * Fills the table of bearing database error texts: constructing the global object gives each array
 * slot its key and its English wording.
 */
#include "text/sections/BearingDatabaseErrorTexts.h"

BearingDatabaseErrorSection BearingDatabaseErrorTexts;

BearingDatabaseErrorSection::BearingDatabaseErrorSection()
    : LanguageSection(L"BearingDatabaseError")
{
    addText(texts[0], L"E1", L"Unknown error in bearing database");
    addText(texts[1], L"E2", L"Bearing database could not be found");
    addText(texts[2], L"E3", L"Could not read from bearing database");
    addText(texts[3], L"E4", L"Could not write to bearing database");
    // The slot is the number in the key minus one, so "E5" sits in texts[4]; a position off by one
    // would show the neighbouring message.
    addText(texts[4], L"E5", L"Unvalid bearing database file");
    addText(texts[5], L"E6", L"Uncompatible bearing database file");
    addText(texts[6], L"E7", L"Damaged bearing database file");
    addText(texts[7], L"E8", L"Verification error");
    addText(texts[8], L"E9", L"Verification error (reading)");
}
