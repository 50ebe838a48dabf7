/*
 * Fits texts to a pixel width that the caller's width function measures. wrapText keeps the length
 * and only swaps blanks for line feeds, after widestLine has shown that there is something to do.
 * fitTextToWidth hands shortenPath a width test, and shortenPath edits the text and tests again
 * until it fits or is too short to cut.
 */
#include "ui/model/TextFit.h"

#include <optional>

namespace {

int widestLine(std::wstring_view text, const LineWidth& width)
{
    int widest = 0;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(L'\n', start);
        // The line feed is not measured; a text without one is a single line.
        widest = std::max(widest, width(text.substr(start, end == std::wstring_view::npos ? end : end - start)));
        if (end == std::wstring_view::npos) {
            return widest;
        }
        start = end + 1;
    }
}

// The first piece before a '/' at index 1 or later that is not "..." yet: [begin, end).
std::optional<std::pair<size_t, size_t>> firstShortenablePiece(std::wstring_view text)
{
    size_t begin = 0;
    for (size_t slash = text.find(L'/', 1); slash != std::wstring_view::npos; slash = text.find(L'/', slash + 1)) {
        if (text.substr(begin, slash - begin) != L"...") {
            return std::pair { begin, slash };
        }
        begin = slash + 1;
    }
    return std::nullopt;
}

} // namespace

void wrapText(std::wstring& text, int maxWidth, const LineWidth& width)
{
    if (widestLine(text, width) < maxWidth) {
        return;
    }
    size_t lineStart = 0;
    // The last blank of the current line, where it may break.
    size_t lastBreak = std::wstring::npos;
    // A line is measured when a blank or line feed ends a word. With 1 per character and maxWidth
    // 7, "aaa bbb ccc" passes at index 7 and is broken there by the check after the loop.
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c != L' ' && c != L'\n') {
            continue;
        }
        if (width(std::wstring_view(text).substr(lineStart, i - lineStart)) > maxWidth) {
            if (lastBreak != std::wstring::npos) {
                text[lastBreak] = L'\n';
                lineStart = lastBreak + 1;
                text[i] = L' ';
                lastBreak = i;
            } else {
                text[i] = L'\n';
                lineStart = i + 1;
                lastBreak = std::wstring::npos;
            }
        } else if (c == L'\n') {
            lineStart = i + 1;
            lastBreak = std::wstring::npos;
        } else {
            lastBreak = i;
        }
    }
    // No blank follows the last word, so the loop has not measured the line with it.
    if (lastBreak != std::wstring::npos && width(std::wstring_view(text).substr(lineStart)) > maxWidth) {
        text[lastBreak] = L'\n';
    }
}

void shortenPath(std::wstring& text, const std::function<bool(std::wstring_view)>& fits, size_t minLength)
{
    while (!fits(text)) {
        if (auto piece = firstShortenablePiece(text)) {
            text.replace(piece->first, piece->second - piece->first, L"...");
        } else if (text.size() < minLength) {
            return;
        } else {
            // Each cut makes the text 3 shorter: "measurement" becomes "measu...", then "me...".
            // minLength must be at least 6, or erase could start before the text.
            text.erase(text.size() - 6);
            text += L"...";
        }
    }
}

std::wstring fitTextToWidth(std::wstring text, int maxWidth, const LineWidth& width)
{
    if (text.empty() || maxWidth < 10) {
        return text;
    }
    shortenPath(text, [&](std::wstring_view t) { return width(t) <= maxWidth; }, 6);
    return text;
}
