/*
 * Reads numbers from the start of wide texts. Integers and floats take the same path: skip white
 * space, narrow the ASCII prefix, take off the sign and let std::from_chars read the rest.
 * takeInteger also advances the caller's view, which lets isTimeStampName walk through its fields.
 */
#include "core/util/TextParse.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cwctype>
#include <string>

namespace {

std::wstring_view skipSpace(std::wstring_view text)
{
    while (!text.empty() && std::iswspace(static_cast<wint_t>(text.front()))) {
        text.remove_prefix(1);
    }
    return text;
}

// Numbers are ASCII: the text up to its first other character.
std::string asciiPrefix(std::wstring_view text)
{
    std::string ascii;
    for (wchar_t c : text) {
        if (c <= 0 || c >= 0x80) {
            break;
        }
        ascii += static_cast<char>(c);
    }
    return ascii;
}

// Where an optional sign ends; negative tells whether it was '-'.
const char* skipSign(const char* p, const char* end, bool& negative)
{
    // from_chars accepts no leading '+', and no '-' for an unsigned type, so the sign is handled
    // here.
    negative = p != end && *p == '-';
    return p != end && (*p == '-' || *p == '+') ? p + 1 : p;
}

// An optionally signed decimal integer after white space at the start of text, which is advanced
// past it; false when there is none. Values beyond 64 bits saturate.
bool takeInteger(std::wstring_view& text, int64_t& value)
{
    text = skipSpace(text);
    std::string ascii = asciiPrefix(text);
    const char* end = ascii.data() + ascii.size();
    bool negative = false;
    const char* digits = skipSign(ascii.data(), end, negative);
    uint64_t magnitude = 0;
    auto [after, error] = std::from_chars(digits, end, magnitude);
    // Without digits, after stays at the start; on overflow it still moves past the digits, so
    // that case goes on to the cap below.
    if (after == digits) {
        return false;
    }
    // On overflow from_chars leaves magnitude at 0, so the error must be tested too. The cap also
    // keeps the negation within int64_t.
    if (error == std::errc::result_out_of_range || magnitude > static_cast<uint64_t>(INT64_MAX)) {
        magnitude = static_cast<uint64_t>(INT64_MAX);
    }
    value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    // Each wide character became one byte, so the offset in ascii is also the offset in text.
    text.remove_prefix(static_cast<size_t>(after - ascii.data()));
    return true;
}

} // namespace

bool isTimeStampName(std::wstring_view text)
{
    int64_t value = 0;
    // "1_2_3_4_5_6" passes and "1_2_3" fails at the missing underscore; the size of the numbers is
    // not checked.
    for (int field = 0; field < 6; ++field) {
        if (field > 0) {
            if (text.empty() || text.front() != L'_') {
                return false;
            }
            text.remove_prefix(1);
        }
        if (!takeInteger(text, value)) {
            return false;
        }
    }
    return true;
}

int parseCount(std::wstring_view text)
{
    int64_t value = 0;
    // "-3" and "abc" both give 0, while 3000000000 is capped to 2147483647 below.
    if (!takeInteger(text, value) || value < 1) {
        return 0;
    }
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

float parseFloatText(std::wstring_view text)
{
    std::string ascii = asciiPrefix(skipSpace(text));
    const char* end = ascii.data() + ascii.size();
    bool negative = false;
    const char* number = skipSign(ascii.data(), end, negative);
    float value = 0.0f;
    auto [after, error] = std::from_chars(number, end, value);
    // A number outside the range of float, such as 1e99, also gives 0.
    if (after == number || error != std::errc {}) {
        return 0.0f;
    }
    return negative ? -value : value;
}
