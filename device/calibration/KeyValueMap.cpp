/*
 * Turns lines of text into a key-to-value map and converts typed values to and from their text.
 * KeyValueMap::fromLines splits the lines and stores the values unparsed; a typed read method
 * looks up its key and hands the text to the matching keyValueText parser. The parsers write their
 * target only on success, so a caller sets the default first and reads over it. In the other
 * direction the writeSetting overloads format a value and end in the text overload, which appends
 * one line.
 */
#include "device/calibration/KeyValueMap.h"

#include <charconv>
#include <cwctype>
#include <limits>

#include "core/util/CodePages.h"
#include "core/util/Printf.h"

namespace keyValueText {

namespace {

std::wstring_view untilNul(std::wstring_view text)
{
    return text.substr(0, text.find(L'\0'));
}

size_t skipWhiteSpace(std::wstring_view text)
{
    size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) {
        ++i;
    }
    return i;
}

// Sign and magnitude of the leading decimal number; false without a digit or beyond 64 bits.
bool leadingNumber(std::wstring_view text, bool& negative, uint64_t& magnitude)
{
    text = untilNul(text);
    size_t i = skipWhiteSpace(text);
    negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    magnitude = 0;
    const size_t first = i;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        const uint64_t digit = static_cast<uint64_t>(text[i] - L'0');
        // Tested before multiplying, since unsigned overflow would wrap unnoticed. At
        // 1844674407370955161 a digit 5 still fits and gives 18446744073709551615; a digit 6
        // lowers the bound to 1844674407370955160 and is refused.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
            return false;
        }
        magnitude = magnitude * 10 + digit;
    }
    return i > first;
}

} // namespace

std::wstring fromInt(int32_t value)
{
    return std::to_wstring(value);
}

std::wstring fromUnsigned(uint32_t value)
{
    return std::to_wstring(value);
}

void byteToText(uint8_t value, std::wstring& text)
{
    text = fromInt(static_cast<int32_t>(value));
}

std::wstring fromBool(bool value)
{
    return value ? L"1" : L"0";
}

// The text can hold less than the value: 1234567 is written as 1.23457e+06 and reads back as
// 1234570.
std::wstring fromDouble(double value)
{
    return printfText(L"%g", value);
}

bool toInt(std::wstring_view text, int32_t& value)
{
    bool negative = false;
    uint64_t magnitude = 0;
    if (!leadingNumber(text, negative, magnitude)) {
        return false;
    }
    // The negative range is one larger: -2147483648 is accepted, 2147483648 is not. The minimum is
    // widened to 64 bits before it is negated, because its positive counterpart does not fit 32
    // bits.
    const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                   : std::numeric_limits<int32_t>::max();
    if (magnitude > static_cast<uint64_t>(limit)) {
        return false;
    }
    value = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
    return true;
}

bool toUnsigned(std::wstring_view text, uint32_t& value)
{
    bool negative = false;
    uint64_t magnitude = 0;
    if (!leadingNumber(text, negative, magnitude) || magnitude > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    // Unsigned subtraction wraps by definition, so "-1" gives 4294967295 and "-4294967295" gives
    // 1.
    value = negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(magnitude)) : static_cast<uint32_t>(magnitude);
    return true;
}

void textToByte(std::wstring_view text, uint8_t& value)
{
    uint32_t number = 0;
    if (toUnsigned(text, number)) {
        // Larger numbers wrap instead of failing: "300" gives 44 and "-1" gives 255. Only text
        // that toUnsigned refuses leaves the value alone.
        value = static_cast<uint8_t>(number & 0xFF);
    }
}

bool toBool(std::wstring_view text, bool& value)
{
    int32_t number = 0;
    // Because toInt does the reading, "01" and "1 on" count as true; "2" or a word such as "true"
    // is refused.
    if (!toInt(text, number) || (number != 0 && number != 1)) {
        return false;
    }
    value = number == 1;
    return true;
}

bool toDouble(std::wstring_view text, double& value)
{
    text = untilNul(text);
    text.remove_prefix(skipWhiteSpace(text));
    // Narrow the characters a number can hold; from_chars reads the C locale's notation.
    std::string narrow;
    for (const wchar_t c : text) {
        if (c > 0x7F) {
            break;
        }
        narrow.push_back(static_cast<char>(c));
    }
    size_t start = 0;
    // from_chars takes a minus sign but no plus, so a plus is stepped over here.
    if (!narrow.empty() && narrow[0] == '+') {
        start = 1;
    }
    const char* first = narrow.data() + start;
    const char* last = narrow.data() + narrow.size();
    // A number begins with a digit or a point (after a minus sign): no "inf" or "nan".
    const char* digits = first < last && *first == '-' ? first + 1 : first;
    if (digits == last || !((*digits >= '0' && *digits <= '9') || *digits == '.')) {
        return false;
    }
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    // Text after the number is ignored, so "2.5 mV" gives 2.5. A lone point passes the test above
    // and fails here, as does a number outside the range of double, such as "1e999".
    if (error != std::errc() || end == first) {
        return false;
    }
    value = parsed;
    return true;
}

void copyStoredText(std::wstring_view text, std::wstring& value)
{
    value.assign(text);
}

} // namespace keyValueText

KeyValueMap KeyValueMap::fromLines(const std::vector<std::wstring>& lines, std::wstring_view separator)
{
    KeyValueMap map;
    // An empty separator would match at every position without shortening the line, and the
    // skipping loop would never end.
    if (separator.empty()) {
        return map;
    }
    for (const std::wstring& line : lines) {
        std::wstring_view rest(line);
        // Skips separators at the front.
        const auto skipSeparators = [&] {
            while (rest.substr(0, separator.size()) == separator) {
                rest.remove_prefix(separator.size());
            }
        };
        skipSeparators();
        if (rest.empty()) {
            continue;
        }
        const size_t keyEnd = rest.find(separator);
        // The leading separators are gone, so the key has at least one character. With "=" as
        // separator, "a==b=c" gives key "a" and value "b=c"; "a" alone gives an empty value.
        std::wstring key(rest.substr(0, keyEnd));
        rest = keyEnd == std::wstring_view::npos ? std::wstring_view() : rest.substr(keyEnd);
        skipSeparators();
        map.set(std::move(key), std::wstring(rest));
    }
    return map;
}

const std::wstring* KeyValueMap::find(const std::wstring& key) const
{
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void KeyValueMap::readText(const std::wstring& key, std::wstring& field) const
{
    if (const std::wstring* value = find(key)) {
        keyValueText::copyStoredText(*value, field);
    }
}

void KeyValueMap::readNarrowText(const std::wstring& key, std::string& field) const
{
    if (const std::wstring* value = find(key)) {
        wideToMultiByte(*value, 0, field);
    }
}

void KeyValueMap::readInt(const std::wstring& key, int32_t& field) const
{
    if (const std::wstring* value = find(key)) {
        keyValueText::toInt(*value, field);
    }
}

void KeyValueMap::readUnsigned(const std::wstring& key, uint32_t& field) const
{
    if (const std::wstring* value = find(key)) {
        keyValueText::toUnsigned(*value, field);
    }
}

void KeyValueMap::readByte(const std::wstring& key, uint8_t& field) const
{
    if (const std::wstring* value = find(key)) {
        keyValueText::textToByte(*value, field);
    }
}

void KeyValueMap::readBool(const std::wstring& key, bool& field) const
{
    if (const std::wstring* value = find(key)) {
        keyValueText::toBool(*value, field);
    }
}

void KeyValueMap::readDouble(const std::wstring& key, double& field) const
{
    if (const std::wstring* value = find(key)) {
        keyValueText::toDouble(*value, field);
    }
}

// Nothing is escaped. fromLines cuts at the first separator, so a key must not hold it, and
// separators at the start of the value are lost on reading.
void writeSetting(std::vector<std::wstring>& lines, std::wstring_view key, std::wstring_view separator, std::wstring_view value)
{
    std::wstring line(key);
    line += separator;
    line += value;
    lines.push_back(std::move(line));
}

void writeSetting(std::vector<std::wstring>& lines, std::wstring_view key, std::wstring_view separator, int32_t value)
{
    writeSetting(lines, key, separator, keyValueText::fromInt(value));
}

void writeSetting(std::vector<std::wstring>& lines, std::wstring_view key, std::wstring_view separator, uint32_t value)
{
    writeSetting(lines, key, separator, keyValueText::fromUnsigned(value));
}

void writeSetting(std::vector<std::wstring>& lines, std::wstring_view key, std::wstring_view separator, uint8_t value)
{
    std::wstring text;
    keyValueText::byteToText(value, text);
    writeSetting(lines, key, separator, text);
}

// A bare wide literal given as value would land here and be written as 1, because pointer to bool
// is a built-in conversion and beats the one to wstring_view. Pass text as a string or a view.
void writeSetting(std::vector<std::wstring>& lines, std::wstring_view key, std::wstring_view separator, bool value)
{
    writeSetting(lines, key, separator, keyValueText::fromBool(value));
}

void writeSetting(std::vector<std::wstring>& lines, std::wstring_view key, std::wstring_view separator, double value)
{
    writeSetting(lines, key, separator, keyValueText::fromDouble(value));
}

void writeNarrowSetting(std::vector<std::wstring>& lines, std::wstring_view key, std::wstring_view separator, const std::string& value)
{
    std::wstring wide;
    multiByteToWide(value, 0, wide);
    writeSetting(lines, key, separator, wide);
}
