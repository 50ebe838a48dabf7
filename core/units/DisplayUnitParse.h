#pragma once

#include <string_view>

// A frequency or speed the user typed in the current display unit, as a value in Hz;
// 0 for an empty text or one that holds no number.
double parseFrequencyText(std::wstring_view text);
double parseSpeedText(std::wstring_view text);
