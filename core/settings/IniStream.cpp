/*
 * Reads and writes single INI values as text, with number parsing done by a wide stream in the
 * classic locale. The parsers throw on unusable text, and the getters turn that exception into the
 * caller's fallback. The setters format the value first and return the result of the string write.
 */
#include "core/settings/IniStream.h"

#include <locale>
#include <sstream>

#include "core/settings/IniValue.h"
#include "core/settings/NumberText.h"

namespace {

// The exceptions are switched on before the extraction, so a failed read throws. End of text is
// not among them, since a number normally ends there. Reading stops at the first character that
// does not fit: "12abc" gives 12, while empty or overflowing text throws.
template <typename T> T parseWithStream(std::wstring_view text)
{
    std::wistringstream stream { std::wstring(text) };
    stream.imbue(std::locale::classic());
    stream.exceptions(std::ios_base::failbit | std::ios_base::badbit);
    T value {};
    stream >> value;
    return value;
}

// A missing key is read with empty text as its default, which the parsers reject, so it ends in
// the same fallback as a malformed value.
template <typename T, typename Parse>
T readOr(const IniLocation& location, std::wstring_view key, T fallback, Parse parse)
{
    try {
        return parse(readIniString(location.section, key, {}, location.file));
    } catch (const std::ios_base::failure&) {
        return fallback;
    }
}

} // namespace

int32_t parseIntText(std::wstring_view text)
{
    return parseWithStream<int32_t>(text);
}
double parseDoubleText(std::wstring_view text)
{
    return parseWithStream<double>(text);
}
bool parseFlagText(std::wstring_view text)
{
    return parseWithStream<bool>(text);
}

std::wstring intToStreamText(int32_t value)
{
    return iniIntText(value);
}
// Large values lose digits: 1234567 becomes 1.23457e+006.
std::wstring doubleToStreamText(double value)
{
    return formatGeneral(value, 6);
}
std::wstring byteToStreamText(uint8_t value)
{
    return iniIntText(value);
}
std::wstring flagToStreamText(bool value)
{
    return value ? L"1" : L"0";
}

int32_t iniGetInt(const IniLocation& location, std::wstring_view key, int32_t fallback)
{
    return readOr(location, key, fallback, parseIntText);
}

uint8_t iniGetByte(const IniLocation& location, std::wstring_view key, uint8_t fallback)
{
    // The cast keeps the low byte and does not reject larger numbers: 300 gives 44 and -1 gives
    // 255.
    return readOr(
        location, key, fallback, [](std::wstring_view text) { return static_cast<uint8_t>(parseIntText(text)); });
}

double iniGetDouble(const IniLocation& location, std::wstring_view key, double fallback)
{
    return readOr(location, key, fallback, parseDoubleText);
}

bool iniGetFlag(const IniLocation& location, std::wstring_view key, bool fallback)
{
    return readOr(location, key, fallback, parseFlagText);
}

bool iniSetInt(const IniLocation& location, std::wstring_view key, int32_t value)
{
    return writeIniString(location.section, key, intToStreamText(value), location.file);
}

bool iniSetByte(const IniLocation& location, std::wstring_view key, uint8_t value)
{
    return writeIniString(location.section, key, byteToStreamText(value), location.file);
}

bool iniSetDouble(const IniLocation& location, std::wstring_view key, double value)
{
    return writeIniString(location.section, key, doubleToStreamText(value), location.file);
}

bool iniSetFlag(const IniLocation& location, std::wstring_view key, bool value)
{
    return writeIniString(location.section, key, flagToStreamText(value), location.file);
}
