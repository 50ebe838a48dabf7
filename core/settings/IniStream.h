#pragma once

// The second family of typed INI values, used where values were always read through a wide
// string stream: a value that the stream cannot read gives the fallback. Numbers are read and
// written locale-free.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The file and section that a caller builds once and passes with every key.
struct IniLocation {
    std::filesystem::path file;
    std::wstring section;
};

// Parsers of the stream family: they throw std::ios_base::failure when the text holds no value.
int32_t parseIntText(std::wstring_view text);
double parseDoubleText(std::wstring_view text);
// A number that must be 0 or 1.
bool parseFlagText(std::wstring_view text);

std::wstring intToStreamText(int32_t value);
// At most six significant digits, as printf "%g" with an exponent of at least three digits.
std::wstring doubleToStreamText(double value);
std::wstring byteToStreamText(uint8_t value);
std::wstring flagToStreamText(bool value);

int32_t iniGetInt(const IniLocation& location, std::wstring_view key, int32_t fallback);
// Read as an int, of which only the low 8 bits count.
uint8_t iniGetByte(const IniLocation& location, std::wstring_view key, uint8_t fallback);
double iniGetDouble(const IniLocation& location, std::wstring_view key, double fallback);
bool iniGetFlag(const IniLocation& location, std::wstring_view key, bool fallback);

bool iniSetInt(const IniLocation& location, std::wstring_view key, int32_t value);
bool iniSetByte(const IniLocation& location, std::wstring_view key, uint8_t value);
bool iniSetDouble(const IniLocation& location, std::wstring_view key, double value);
bool iniSetFlag(const IniLocation& location, std::wstring_view key, bool value);
