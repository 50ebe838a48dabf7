/*
 * Small operations on wide text: splitting, trimming, sorting, changing case and formatting
 * numbers and system errors. The functions keep no state between calls and either return a new
 * text or change the one passed in. Splitting into lines is built on the general splitter and then
 * trims what that appended.
 */
#include "core/textfile/StringUtils.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>

#include "platform/CaseFold.h"
#include "platform/WideFormat.h"
#include "platform/WideText.h"

namespace {

constexpr std::wstring_view whiteSpace = L" \t\r\n\v\f";

// Touches A to Z only, 0x41 + 32 = 0x61 for "A", so the sort order does not depend on the locale.
wchar_t lowerAsciiLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c;
}

} // namespace

void splitText(std::wstring_view text, std::wstring_view separators, std::vector<std::wstring>& list)
{
    size_t start = text.find_first_not_of(separators);
    while (start != std::wstring_view::npos) {
        size_t end = text.find_first_of(separators, start);
        list.emplace_back(text.substr(start, end == std::wstring_view::npos ? std::wstring_view::npos : end - start));
        // Skips the whole run of separators, which is why no empty piece arises: ",,a,,b" gives
        // "a" and "b". After the last piece npos ends the loop.
        start = end == std::wstring_view::npos ? end : text.find_first_not_of(separators, end);
    }
}

void splitLines(std::wstring_view text, std::vector<std::wstring>& list)
{
    // The list may already hold entries from the caller; only those added from here on are
    // trimmed.
    size_t first = list.size();
    splitText(text, L"\n", list);
    for (size_t i = first; i < list.size(); ++i) {
        std::wstring& piece = list[i];
        size_t begin = piece.find_first_not_of(whiteSpace);
        size_t end = piece.find_last_not_of(whiteSpace);
        // A blank piece has no first character to keep, and substr with npos would throw. Such
        // pieces come from lines like "\r", so "a\r\n\r\nb" gives three entries but "a\n\nb" only
        // two.
        piece = begin == std::wstring::npos ? std::wstring() : piece.substr(begin, end - begin + 1);
    }
}

void sortStringList(std::vector<std::wstring>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const std::wstring& a, const std::wstring& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
            [](wchar_t x, wchar_t y) { return lowerAsciiLetter(x) < lowerAsciiLetter(y); });
    });
}

void lowerFirst(std::wstring& text, size_t count)
{
    // The smaller of the two counts keeps the end iterator inside the text when `count` exceeds
    // its length.
    std::transform(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(count, text.size())), text.begin(),
        platform::lowerCase);
}

std::wstring newlinesToSpaces(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops the CR of a CR LF pair and lets the LF supply the one blank; a lone CR gives its
        // own.
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
            continue;
        }
        out.push_back(text[i] == L'\n' || text[i] == L'\r' ? L' ' : text[i]);
    }
    return out;
}

void cutAtFirstDot(std::wstring& text)
{
    size_t dot = text.find(L'.');
    if (dot != std::wstring::npos && dot != 0) {
        text.resize(dot);
    }
}

std::wstring formatSystemError(int code)
{
    char buffer[256];
    // The GNU strerror_r, which returns the text (possibly a static one) rather than filling buffer.
    std::wstring text = platform::fromUtf8(strerror_r(code, buffer, sizeof buffer));
    size_t end = text.find_last_not_of(whiteSpace);
    // When nothing but white space is found, npos + 1 must not be relied on, so the length is set
    // to 0 explicitly.
    text.resize(end == std::wstring::npos ? 0 : end + 1);
    return text;
}

void appendCsvInt(std::wstring& text, int n)
{
    if (!text.empty()) {
        text += L',';
    }
    text += fmt::format(L"{}", n);
}

int lineCount(std::wstring_view text)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), L'\n'));
}
