/*
 * Builds wide strings from inputs that may be null.
 */
#include "text/format/LinesText.h"

#include "core/util/AbsentValueText.h"

std::wstring wideCText(const wchar_t* text)
{
    return text ? std::wstring(text) : std::wstring();
}

void writeLinesText(const std::vector<std::wstring>* lines, std::wstring& out)
{
    if (!lines) {
        out = AbsentValueText;
        return;
    }
    out.clear();
    for (const std::wstring& line : *lines) {
        // Compares addresses, not contents, so a later line equal to the first still gets its line
        // feed. An empty list never reaches front().
        if (&line != &lines->front()) {
            out += L'\n';
        }
        out += line;
    }
}

std::wstring linesText(const std::vector<std::wstring>* lines)
{
    std::wstring text;
    writeLinesText(lines, text);
    return text;
}
