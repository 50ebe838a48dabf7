#pragma once

#include <string>
#include <string_view>

#include "core/config/SharedTexts.h"

// printf-style formats of labels, questions and report lines.
namespace k6200::displayFormats {

inline constexpr std::wstring_view degreeSign = texts::degrees;
// Sample text whose width in the current font sizes a number field.
inline constexpr std::wstring_view numberFieldSample = L"+88.8e+88";
// An action and its object: "Delete project?"
inline constexpr std::wstring_view question = L"%s %s?";
// A name and its unit: "Speed [rpm]".
inline constexpr std::wstring_view nameWithUnit = L"%s [%s]";
inline constexpr std::wstring_view labelNumber = L"%s %d";
inline constexpr std::wstring_view textSuffix = L":%s";
inline constexpr std::wstring_view labelTwoNumbers = L"%s %d,%d";
inline constexpr std::wstring_view nameValue = L"%s = %s";

// labelNumber followed by textSuffix: label, number and text in one format.
inline std::wstring labelNumberText()
{
    return std::wstring(labelNumber).append(textSuffix);
}

} // namespace k6200::displayFormats
