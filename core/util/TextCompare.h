#pragma once

// Tests on zero-terminated texts as fixed-capacity record fields hold them. A null text is empty;
// two null texts are equal and a null text equals no other text.

bool isEmptyText(const wchar_t* text);
// Equal code unit by code unit.
bool textEquals(const char* a, const char* b);
bool wideTextEquals(const wchar_t* a, const wchar_t* b);
// Equal after lower-casing each character by the Unicode rules, whatever the user's locale.
bool wideTextEqualsNoCase(const wchar_t* a, const wchar_t* b);
