#pragma once

#include <string_view>

// Texts of the calibration set-up file and of the calibration station's lines.
namespace k6200::calibrationTexts {

inline constexpr std::wstring_view fileName = L"calib.cfg";

// Section header lines of "calib.cfg".
inline constexpr std::wstring_view connectionSection = L"[connection]";
inline constexpr std::wstring_view deviceSection = L"[device]";
inline constexpr std::wstring_view orvSection = L"[orv]";
inline constexpr std::wstring_view outputSection = L"[output]";

// Between key and value in "calib.cfg" and in the station engine's configuration lines.
inline constexpr std::wstring_view keyValueSeparator = L"=";
// Between the values of the station engine's value lines.
inline constexpr std::wstring_view listSeparator = L",";
// The station's reply to the command character v.
inline constexpr std::wstring_view versionReply = L"3";

// Labels of the text description of a measurement definition.
inline constexpr std::wstring_view rangeLabel = L"R:";
inline constexpr std::wstring_view linesLabel = L"L:";
inline constexpr std::wstring_view bandLabel = L"B:";
inline constexpr std::wstring_view fullScaleLabel = L"FS:";
inline constexpr std::wstring_view demodulationLabel = L"g-demod";

} // namespace k6200::calibrationTexts
