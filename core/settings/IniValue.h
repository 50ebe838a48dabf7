#pragma once

// Typed values of INI files. A read never fails: a missing file, section or key, or a value that
// does not parse, gives the caller's fallback. A write formats the value and writes it; callers
// do not act on its result (an unbound store has an empty file name, and such writes fail).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

using IniPath = std::filesystem::path;

int32_t readIniInt(std::wstring_view section, std::wstring_view key, int32_t fallback, const IniPath& file);
// A value (or fallback) outside 0 .. limit-1 reads as 0.
int32_t readIniIndex(
    std::wstring_view section, std::wstring_view key, int32_t fallback, const IniPath& file, int32_t limit);
// "r;g;b", each 0..255; the result holds red in the low byte, then green, then blue.
uint32_t readIniColour(std::wstring_view section, std::wstring_view key, uint32_t fallback, const IniPath& file);
float readIniFloat(std::wstring_view section, std::wstring_view key, float fallback, const IniPath& file);
double readIniDouble(std::wstring_view section, std::wstring_view key, double fallback, const IniPath& file);
// "on"/"true" and "off"/"false" in any case; any other text gives the fallback.
bool readIniBool(std::wstring_view section, std::wstring_view key, bool fallback, const IniPath& file);
// An empty value counts as missing.
std::wstring readIniText(
    std::wstring_view section, std::wstring_view key, std::wstring_view fallback, const IniPath& file);
// The value as it stands (an empty value stays empty); the fallback only when the key is missing.
std::wstring readIniString(
    std::wstring_view section, std::wstring_view key, std::wstring_view fallback, const IniPath& file);

bool writeIniInt(std::wstring_view section, std::wstring_view key, int32_t value, const IniPath& file);
bool writeIniColour(std::wstring_view section, std::wstring_view key, uint32_t value, const IniPath& file);
bool writeIniFloat(std::wstring_view section, std::wstring_view key, float value, const IniPath& file);
bool writeIniDouble(std::wstring_view section, std::wstring_view key, double value, const IniPath& file);
bool writeIniBool(std::wstring_view section, std::wstring_view key, bool value, const IniPath& file);
bool writeIniString(std::wstring_view section, std::wstring_view key, std::wstring_view value, const IniPath& file);

// Exact, case-sensitive comparison.
bool iniTextEquals(std::wstring_view text, std::wstring_view literal);

// The texts that the values are written as.
std::wstring iniIntText(int32_t value);
std::wstring iniColourText(uint32_t value);
std::wstring iniFloatText(float value);
std::wstring iniDoubleText(double value);
std::wstring iniBoolText(bool value);
