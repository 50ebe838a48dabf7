#pragma once

// Numbers typed by the user or read from names, parsed locale-free. Leading white space is
// skipped and anything after the number is ignored, as with the C library's scanf.

#include <string_view>

// The text reads as six integers "%d_%d_%d_%d_%d_%d": a name made with the time-stamp format.
bool isTimeStampName(std::wstring_view text);
// The integer at the start of the text; below 1, or no number, gives 0.
int parseCount(std::wstring_view text);
// The number at the start of the text; 0 when there is none.
float parseFloatText(std::wstring_view text);
