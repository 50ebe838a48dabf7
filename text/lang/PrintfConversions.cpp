/*
 * Reduces a printf format to the list of arguments it takes, so that a translation can be compared
 * with its English text. The parser walks each '%' through flags, width, precision, length and
 * letter, and gives up on the whole text at the first invalid one.
 */
#include "text/lang/PrintfConversions.h"

namespace {

constexpr std::wstring_view Flags = L"-+ #0";
constexpr std::wstring_view LengthLetters = L"hlLjztq";
// No "%n": it writes through a pointer.
constexpr std::wstring_view ConversionLetters = L"diouxXeEfFgGaAcsp";
// A field width or precision from this on is no translator's intent; it would only allocate.
constexpr int LargestField = 999;

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// A width or precision at text[i]: a '*' (appended to the signature) or digits. False when too large.
bool skipField(std::wstring_view text, size_t& i, std::wstring& signature)
{
    if (i < text.size() && text[i] == L'*') {
        signature += L'*';
        ++i;
        return true;
    }
    int value = 0;
    while (i < text.size() && isDigit(text[i])) {
        value = value * 10 + (text[i] - L'0');
        // Checked after every digit, so the value cannot overflow: "%1000d" is refused at its
        // fourth digit.
        if (value > LargestField) {
            return false;
        }
        ++i;
    }
    return true;
}

} // namespace

std::optional<std::vector<std::wstring>> printfConversions(std::wstring_view text)
{
    std::vector<std::wstring> conversions;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'%') {
            continue;
        }
        ++i;
        if (i < text.size() && text[i] == L'%') {
            // The index is on the second '%', and the loop steps past it, so it cannot start a
            // conversion.
            continue;
        }
        std::wstring signature;
        // Flags and written-out numbers take no argument and stay out of the signature: "%5.1f"
        // and "%-.2f" both give "f", so a translation may change them.
        while (i < text.size() && Flags.find(text[i]) != std::wstring_view::npos) {
            ++i;
        }
        if (!skipField(text, i, signature)) {
            return std::nullopt;
        }
        if (i < text.size() && text[i] == L'.') {
            ++i;
            if (!skipField(text, i, signature)) {
                return std::nullopt;
            }
        }
        while (i < text.size() && LengthLetters.find(text[i]) != std::wstring_view::npos) {
            // The length counts because it changes the argument type: "%ld" does not match "%d".
            signature += text[i++];
        }
        if (i >= text.size() || ConversionLetters.find(text[i]) == std::wstring_view::npos) {
            return std::nullopt;
        }
        signature += text[i];
        conversions.push_back(std::move(signature));
    }
    return conversions;
}

bool isPrintfFormat(std::wstring_view text)
{
    // "100%" is no format, because nothing follows its '%'.
    return text.find(L'%') != std::wstring_view::npos && printfConversions(text).has_value();
}

bool keepsPrintfConversions(std::wstring_view format, std::wstring_view translation)
{
    auto expected = printfConversions(format);
    auto given = printfConversions(translation);
    // The order matters as well: "%s %d" cannot replace "%d %s".
    return expected && given && *expected == *given;
}
