/*
 * Cuts text into owned lines in one forward scan, dropping each LF and one CR before it.
 */
#include "platform/LineBreaks.h"

namespace platform {

std::vector<std::wstring> splitAtLineBreaks(std::wstring_view text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        size_t stop = end == std::wstring_view::npos ? text.size() : end;
        size_t next = end == std::wstring_view::npos ? text.size() : end + 1;
        // Only one CR goes: "a\r\r\n" gives "a\r". A CR ending the text goes too.
        if (stop > start && text[stop - 1] == L'\r') {
            --stop;
        }
        lines.emplace_back(text.substr(start, stop - start));
        start = next;
    }
    return lines;
}

} // namespace platform
