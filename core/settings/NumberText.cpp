/*
 * Converts settings text to numbers and doubles to text. The integer parser walks the digits
 * itself, while the float and double parsers share a template that prepares an ASCII copy for
 * std::from_chars. Failure is an empty optional, which lets callers choose their own fallback.
 */
#include "core/settings/NumberText.h"

#include "core/util/Printf.h"

#include <charconv>
#include <limits>

namespace {

size_t skipBlanks(std::wstring_view text)
{
    size_t i = 0;
    while (i < text.size() && std::wstring_view(L" \t\n\r\v\f").find(text[i]) != std::wstring_view::npos) {
        ++i;
    }
    return i;
}

// The ASCII prefix of a number, after leading blanks and a "+" that from_chars does not take.
std::string numberPrefix(std::wstring_view text)
{
    size_t i = skipBlanks(text);
    // The plus stays in front of a minus, so "+-5" fails to parse instead of reading as -5.
    if (i < text.size() && text[i] == L'+' && (i + 1 == text.size() || text[i + 1] != L'-')) {
        ++i;
    }
    std::string ascii;
    for (; i < text.size() && text[i] > 0 && text[i] < 0x80; ++i) {
        ascii.push_back(static_cast<char>(text[i]));
    }
    return ascii;
}

template <typename T> std::optional<T> parseLeadingFloating(std::wstring_view text)
{
    std::string ascii = numberPrefix(text);
    T value {};
    auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // A number out of range is an error as well, but "inf" and "nan" parse, so callers that need
    // finite values must check.
    if (error != std::errc()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<int32_t> parseLeadingInt(std::wstring_view text, size_t* end)
{
    size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    int64_t value = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i, ++digits) {
        value = value * 10 + (text[i] - L'0');
        // Stops long digit runs before the 64-bit sum can overflow. One above the maximum still
        // passes, because -2147483648 needs it.
        if (value > int64_t { std::numeric_limits<int32_t>::max() } + 1) {
            return std::nullopt;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (end != nullptr) {
        *end = i;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::optional<double> parseLeadingDouble(std::wstring_view text)
{
    return parseLeadingFloating<double>(text);
}
std::optional<float> parseLeadingFloat(std::wstring_view text)
{
    return parseLeadingFloating<float>(text);
}

std::wstring formatGeneral(double value, int precision)
{
    std::wstring text = printfText(L"%.*g", precision, value);
    size_t e = text.find(L'e');
    if (e != std::wstring::npos && e + 1 < text.size()) {
        // Counts the digits after the exponent's sign: "1e+06" has two, so one zero goes in and
        // gives "1e+006".
        size_t digits = text.size() - (e + 2);
        if (digits < 3) {
            text.insert(e + 2, 3 - digits, L'0');
        }
    }
    return text;
}
