/*
 * Cuts, joins and checks path and name text. The path functions look for the last '/' and return
 * new strings, so their results do not depend on the lifetime of the views passed in. The
 * numbered-name functions build candidates and ask existsIn about each, while the name checks
 * combine a blank test with a set of forbidden characters.
 */
#include "core/files/PathText.h"


#include "core/files/FileQueries.h"
#include "core/util/Printf.h"

namespace k6200 {

namespace {

constexpr wchar_t separator = L'/';

bool isWhiteSpace(wchar_t c)
{
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

bool hasNoneOf(std::wstring_view name, std::wstring_view forbidden)
{
    return name.find_first_of(forbidden) == std::wstring_view::npos;
}

} // namespace

std::wstring pathJoin(std::wstring_view a, std::wstring_view b)
{
    if (a.empty()) {
        return std::wstring(b);
    }
    if (b.empty()) {
        return std::wstring(a);
    }
    std::wstring joined;
    joined.reserve(a.size() + 1 + b.size());
    joined.append(a).append(1, separator).append(b);
    return joined;
}

void joinPathText(std::wstring_view a, std::wstring_view b, std::wstring& out)
{
    out = pathJoin(a, b);
}

std::wstring parentPath(std::wstring_view path)
{
    const size_t at = path.rfind(separator);
    return at == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, at));
}

std::wstring fileNameOf(std::wstring_view path)
{
    const size_t at = path.rfind(separator);
    return std::wstring(at == std::wstring_view::npos ? path : path.substr(at + 1));
}

std::wstring baseNameOf(std::wstring_view path)
{
    std::wstring name = fileNameOf(path);
    // Searched after the folder is cut off, so a dot in a folder name does not count: "v1.2/data"
    // gives "data". "a.tar.gz" gives "a.tar", and ".x" gives an empty name.
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos) {
        name.resize(dot);
    }
    return name;
}

bool splitPath(std::wstring_view text, std::wstring& folder, std::wstring& name)
{
    const size_t at = text.rfind(separator);
    // "/a" counts as not split, since its folder part would be empty. "dir/" is split, into "dir"
    // and an empty name.
    if (at == std::wstring_view::npos || at == 0) {
        folder = text;
        name.clear();
        return false;
    }
    folder = text.substr(0, at);
    name = text.substr(at + 1);
    return true;
}

std::wstring ensureSuffix(std::wstring_view text, std::wstring_view suffix)
{
    // The first occurrence counts, wherever it is: with "_copy", both "a_copy" and "a_copy_2" give
    // "a_copy". A caller can therefore get its own text back.
    const size_t at = text.find(suffix);
    std::wstring result(at == std::wstring_view::npos ? text : text.substr(0, at));
    result.append(suffix);
    return result;
}

std::wstring makeCopyName(std::wstring_view name)
{
    return ensureSuffix(name, L"_copy");
}

std::wstring uniqueNumberedName(std::wstring_view folder, std::wstring_view base)
{
    // A folder of thousands of such names is taken as full rather than searched on for ever.
    constexpr int lastNumber = 9999;
    for (int counter = 1; counter <= lastNumber; ++counter) {
        std::wstring name = printfText(std::wstring_view(L"%s%02d"), std::wstring(base), counter);
        // The name is looked up but not reserved, so another process may take it before the caller
        // creates the item.
        if (!existsIn(folder, name)) {
            return name;
        }
    }
    return {};
}

std::wstring uniqueNumberedPath(std::wstring_view folder, std::wstring_view base)
{
    const std::wstring name = uniqueNumberedName(folder, base);
    // An empty name must not reach pathJoin, which would return the folder itself as if it were
    // the free path.
    return name.empty() ? name : pathJoin(folder, name);
}

bool hasSuffix(std::wstring_view path, std::wstring_view suffix)
{
    return path.ends_with(suffix);
}

bool isAllWhiteSpace(std::wstring_view text, size_t count)
{
    // count may be larger than the text. With nothing to look at the result is true, which is how
    // isBlankName covers the empty name.
    for (size_t i = 0; i < count && i < text.size(); ++i) {
        if (!isWhiteSpace(text[i])) {
            return false;
        }
    }
    return true;
}

bool firstNonSpaceIs(std::wstring_view text, size_t count, wchar_t c)
{
    for (size_t i = 0; i < count && i < text.size(); ++i) {
        if (!isWhiteSpace(text[i])) {
            // The first character that is not white space decides; text without one gives false
            // for whatever c.
            return text[i] == c;
        }
    }
    return false;
}

bool isBlankName(std::wstring_view name)
{
    return isAllWhiteSpace(name, name.size());
}

bool isValidFolderName(std::wstring_view name)
{
    // The dot in the set also refuses "." and "..".
    return !isBlankName(name) && hasNoneOf(name, L"./\\|?*<>:\"");
}

bool isValidFileName(std::wstring_view name)
{
    // Leading white space does not hide a dot: " .x" is refused like ".x", while "a.b" passes.
    return !isBlankName(name) && !firstNonSpaceIs(name, name.size(), L'.') && hasNoneOf(name, L"/\\|?*<>:\"");
}

bool isSafeNameInPath(std::wstring_view name)
{
    // ".." is refused anywhere in the name, so "a..b" fails too.
    return !name.empty() && hasNoneOf(name, L"/\\") && name.find(L"..") == std::wstring_view::npos;
}

} // namespace k6200
