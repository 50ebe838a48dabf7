#pragma once

#include <string_view>

// Short texts that many screens, graphs and value texts share. A value, unit or kind without a
// text of its own shows AbsentValueText (core/util/AbsentValueText.h); the characters refused in
// folder and file names are those of isValidFolderName and isValidFileName (core/files/PathText.h).
namespace k6200::texts {

inline constexpr std::wstring_view empty = L"";
inline constexpr std::string_view newLine = "\n";
inline constexpr std::wstring_view blank = L" ";

inline constexpr std::wstring_view seconds = L"s";
inline constexpr std::wstring_view milliseconds = L"ms";
inline constexpr std::wstring_view degrees = L"\u00b0";

inline constexpr std::wstring_view textExtension = L".txt";
inline constexpr std::wstring_view ellipsis = L"...";

inline constexpr std::wstring_view semicolon = L";";
inline constexpr std::wstring_view colon = L":";
// Also the text of a value that differs between the several items shown at once.
inline constexpr std::wstring_view dash = L"-";
inline constexpr std::wstring_view slash = L"/";
inline constexpr std::wstring_view percent = L"%";

// Placeholder of an empty value.
inline constexpr std::wstring_view zero = L"0";
// The widest cell text a value table must make room for.
inline constexpr std::wstring_view widestNumber = L"+8888.88e+888";

} // namespace k6200::texts

namespace k6200 {

// Degrees to radians on the user-interface side. It differs from names::degreesPerRadian in the
// eighth decimal and is kept as it is, so that angles typed in convert as they always have.
inline constexpr double interfaceDegreesPerRadian = 57.29577952383886;
inline constexpr double interfaceRadiansPerDegree = 1.0 / interfaceDegreesPerRadian;

} // namespace k6200
