/*
 * Walks through a line with one position pointer, which the read methods move from field to field.
 * init must come first, since the pointers start as null.
 */
#include "core/export/SemicolonTokenizer.h"

#include <string_view>

#include "core/settings/NumberText.h"

void SemicolonTokenizer::init(wchar_t* line)
{
    start = line;
    pos = line;
}

void SemicolonTokenizer::rewind()
{
    // Commas already turned into points stay so.
    pos = start;
}

wchar_t* SemicolonTokenizer::fieldEnd() const
{
    wchar_t* end = pos;
    while (*end != L'\0' && *end != L';') {
        ++end;
    }
    return end;
}

wchar_t* SemicolonTokenizer::skipField()
{
    wchar_t* old = pos;
    pos = fieldEnd();
    if (*pos == L';') {
        ++pos;
    }
    return old;
}

void SemicolonTokenizer::commaToPoint()
{
    const wchar_t* end = fieldEnd();
    for (wchar_t* c = pos; c != end; ++c) {
        if (*c == L',') {
            *c = L'.';
        }
    }
}

bool SemicolonTokenizer::findQuote()
{
    while (*pos != L'\0' && *pos != L';') {
        if (*pos++ == L'"') {
            return true;
        }
    }
    return false;
}

bool SemicolonTokenizer::readDouble(double& out)
{
    // An empty last field also counts as the line's end: "1;" gives one number, then false.
    if (atLineEnd()) {
        return false;
    }
    commaToPoint();
    out = parseLeadingDouble(std::wstring_view(pos, static_cast<size_t>(fieldEnd() - pos))).value_or(0.0);
    skipField();
    return true;
}

bool SemicolonTokenizer::readInt(int32_t& out)
{
    if (atLineEnd()) {
        return false;
    }
    out = parseLeadingInt(std::wstring_view(pos, static_cast<size_t>(fieldEnd() - pos))).value_or(0);
    skipField();
    return true;
}

// A ";" between the quotes ends the field, so such a text is refused. After a failure the position
// may be inside or at the end of the field, not at the next one.
bool SemicolonTokenizer::readQuoted(std::wstring& out, size_t capacity)
{
    if (atLineEnd() || !findQuote()) {
        return false;
    }
    const wchar_t* first = pos;
    if (!findQuote()) {
        return false;
    }
    // pos stands just past the closing quote: for "ab" in quotes the length is 2, which needs a
    // capacity of 3.
    const size_t length = static_cast<size_t>(pos - 1 - first);
    if (length + 1 > capacity) {
        return false;
    }
    out.assign(first, length);
    skipField();
    return true;
}
