/*
 * Finds a list row by the typed beginning of its label and works out how far to scroll to it.
 */
#include "ui/model/PrefixSearch.h"

#include <algorithm>
#include <cwctype>

int findByPrefix(const std::vector<std::wstring>& labels, std::wstring_view prefix)
{
    const auto same = [](wchar_t a, wchar_t b) { return std::towupper(a) == std::towupper(b); };
    for (size_t i = 0; i < labels.size(); ++i) {
        const std::wstring& label = labels[i];
        // The length check keeps std::equal from reading past the end of a shorter label.
        if (label.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), label.begin(), same)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int topRowForFound(int found)
{
    return std::max(found - 5, 0);
}
