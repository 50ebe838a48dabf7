/*
 * Reads and writes single INI values as text, with typed conversions on both sides. The readers
 * get their raw text through readValue, which asks the platform's profile functions and limits the
 * length; the typed ones then parse it and use the caller's fallback when the parse yields
 * nothing. The typed writers turn the value into text with the matching function and pass it to
 * writeIniString, the one place that writes. No state is kept here.
 */
#include "core/settings/IniValue.h"

#include "core/settings/NumberText.h"
#include "core/util/Printf.h"
#include "platform/CaseFold.h"
#include "platform/Profile.h"

namespace {

// Values are read into buffers of these sizes, so longer ones are cut to one character less.
constexpr size_t valueBuffer = 256;
constexpr size_t textBuffer = 1024;

std::wstring readValue(
    std::wstring_view section, std::wstring_view key, std::wstring_view fallback, const IniPath& file, size_t buffer)
{
    // The fallback goes through the same call, so a fallback that comes back is cut like a stored
    // value.
    std::wstring value = platform::readProfileString(file, section, key, fallback);
    if (value.size() > buffer - 1) {
        value.resize(buffer - 1);
    }
    return value;
}

// The empty fallback makes a missing key look like an empty value. Neither parses as a number, so
// both lead to the caller's typed fallback.
std::wstring readNumberValue(std::wstring_view section, std::wstring_view key, const IniPath& file)
{
    return readValue(section, key, {}, file, valueBuffer);
}

} // namespace

int32_t readIniInt(std::wstring_view section, std::wstring_view key, int32_t fallback, const IniPath& file)
{
    // Text after the number is ignored, so "7.5" reads as 7, while "x7" gives the fallback.
    return parseLeadingInt(readNumberValue(section, key, file)).value_or(fallback);
}

int32_t readIniIndex(
    std::wstring_view section, std::wstring_view key, int32_t fallback, const IniPath& file, int32_t limit)
{
    int32_t value = readIniInt(section, key, fallback, file);
    // An index out of range becomes 0, not the fallback: with limit 3, a stored "3" gives 0 even
    // when the fallback is 2.
    return value < 0 || value >= limit ? 0 : value;
}

uint32_t readIniColour(std::wstring_view section, std::wstring_view key, uint32_t fallback, const IniPath& file)
{
    std::wstring value = readNumberValue(section, key, file);
    std::wstring_view rest = value;
    uint32_t colour = 0;
    for (int component = 0; component < 3; ++component) {
        if (component > 0) {
            if (rest.empty() || rest.front() != L';') {
                // Any fault gives the whole fallback, never a half-built colour: "1;2" ends before
                // its third component. A blank in front of a semicolon fails here too.
                return fallback;
            }
            rest.remove_prefix(1);
        }
        size_t end = 0;
        auto number = parseLeadingInt(rest, &end);
        if (!number || *number < 0 || *number > 255) {
            return fallback;
        }
        // The range check above keeps each number inside its own byte. "1;2;3" builds 1, then
        // 0x0201, then 0x030201.
        colour |= static_cast<uint32_t>(*number) << (8 * component);
        // The end position counts leading blanks and the sign, so the rest starts right after the
        // digits. Text after the third number is not looked at.
        rest.remove_prefix(end);
    }
    return colour;
}

float readIniFloat(std::wstring_view section, std::wstring_view key, float fallback, const IniPath& file)
{
    return parseLeadingFloat(readNumberValue(section, key, file)).value_or(fallback);
}

double readIniDouble(std::wstring_view section, std::wstring_view key, double fallback, const IniPath& file)
{
    return parseLeadingDouble(readNumberValue(section, key, file)).value_or(fallback);
}

bool readIniBool(std::wstring_view section, std::wstring_view key, bool fallback, const IniPath& file)
{
    std::wstring value = readNumberValue(section, key, file);
    // iniTextEquals compares exactly, so the text is lowered first to let "ON" match.
    for (wchar_t& c : value) {
        c = platform::lowerCase(c);
    }
    if (iniTextEquals(value, L"on") || iniTextEquals(value, L"true")) {
        return true;
    }
    if (iniTextEquals(value, L"off") || iniTextEquals(value, L"false")) {
        return false;
    }
    // A missing or empty value ends here too, as does "1".
    return fallback;
}

std::wstring readIniText(
    std::wstring_view section, std::wstring_view key, std::wstring_view fallback, const IniPath& file)
{
    // Asking with an empty fallback makes a missing key and an empty value the same, so one test
    // covers both.
    std::wstring value = readValue(section, key, {}, file, textBuffer);
    return value.empty() ? std::wstring(fallback) : value;
}

std::wstring readIniString(
    std::wstring_view section, std::wstring_view key, std::wstring_view fallback, const IniPath& file)
{
    return readValue(section, key, fallback, file, textBuffer);
}

std::wstring iniIntText(int32_t value)
{
    return printfText(L"%d", value);
}

std::wstring iniColourText(uint32_t value)
{
    // The reverse of readIniColour: 0x030201 becomes "1;2;3". Bits above the lowest 24 are
    // dropped.
    return printfText(L"%d;%d;%d", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

std::wstring iniFloatText(float value)
{
    return printfText(L"%f", static_cast<double>(value));
}
std::wstring iniDoubleText(double value)
{
    // Seventeen significant digits tell any two doubles apart, so 32 are enough to read the same
    // value back.
    return formatGeneral(value, 32);
}
std::wstring iniBoolText(bool value)
{
    return value ? L"on" : L"off";
}

bool writeIniInt(std::wstring_view section, std::wstring_view key, int32_t value, const IniPath& file)
{
    return writeIniString(section, key, iniIntText(value), file);
}

bool writeIniColour(std::wstring_view section, std::wstring_view key, uint32_t value, const IniPath& file)
{
    return writeIniString(section, key, iniColourText(value), file);
}

bool writeIniFloat(std::wstring_view section, std::wstring_view key, float value, const IniPath& file)
{
    return writeIniString(section, key, iniFloatText(value), file);
}

bool writeIniDouble(std::wstring_view section, std::wstring_view key, double value, const IniPath& file)
{
    return writeIniString(section, key, iniDoubleText(value), file);
}

bool writeIniBool(std::wstring_view section, std::wstring_view key, bool value, const IniPath& file)
{
    return writeIniString(section, key, iniBoolText(value), file);
}

bool writeIniString(std::wstring_view section, std::wstring_view key, std::wstring_view value, const IniPath& file)
{
    return platform::writeProfileString(file, section, key, value);
}

bool iniTextEquals(std::wstring_view text, std::wstring_view literal)
{
    return text == literal;
}
