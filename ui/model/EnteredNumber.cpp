/*
 * Reads a typed number through std::from_chars, which ignores the locale, and grades it against
 * limits. Text that does not parse comes out as the default NumberCheck, notANumber with value 0.
 */
#include "ui/model/EnteredNumber.h"

#include <charconv>
#include <cmath>
#include <string>

std::optional<double> parseEnteredNumber(std::wstring_view text)
{
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(L' ') - first + 1);
    std::string narrow;
    for (wchar_t c : text) {
        if (c > 0x7f)
            return std::nullopt;
        narrow.push_back(c == L',' ? '.' : static_cast<char>(c));
    }
    // from_chars takes no leading '+'.
    const char* begin = narrow.data();
    const char* end = begin + narrow.size();
    // "+5" reads as 5. A lone "+" and "+-5" keep the plus and are refused by from_chars; without
    // the '-' test "+-5" would pass as -5.
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-')
        ++begin;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    // The stop position catches leftovers: "1,5,2" becomes "1.5.2" and reading ends after 1.5.
    // from_chars accepts "inf" and "nan", so isfinite has to refuse them.
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

NumberCheck checkEnteredNumber(std::wstring_view text, double minimum, double maximum)
{
    const std::optional<double> value = parseEnteredNumber(text);
    if (!value)
        return {};
    if (*value < minimum)
        return { NumberCheck::tooSmall, *value };
    if (*value > maximum)
        return { NumberCheck::tooLarge, *value };
    return { NumberCheck::ok, *value };
}
