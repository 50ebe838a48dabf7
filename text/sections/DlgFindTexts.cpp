/*
 * Sets the find dialog's message for an item that does not exist.
 */
#include "text/sections/DlgFindTexts.h"

DlgFindSection DlgFindTexts;

DlgFindSection::DlgFindSection()
    : LanguageSection(L"DlgFind")
{
    addText(ItemNotExists, L"ItemNotExists", L"Entered item does not exist");
}
