/*
 * Compares zero-terminated texts; nullCase settles null pointers first, so the library calls and
 * the loop only get texts that exist.
 */
#include "core/util/TextCompare.h"

#include "platform/CaseFold.h"

#include <cstring>
#include <cwchar>

namespace {

// Settles the cases with a null text; true when the answer is in equal.
template <typename Char> bool nullCase(const Char* a, const Char* b, bool& equal)
{
    if (a == nullptr || b == nullptr) {
        // At least one pointer is null here, so they match only when both are.
        equal = a == b;
        return true;
    }
    return false;
}

} // namespace

bool isEmptyText(const wchar_t* text)
{
    return text == nullptr || text[0] == L'\0';
}

bool textEquals(const char* a, const char* b)
{
    bool equal = false;
    return nullCase(a, b, equal) ? equal : std::strcmp(a, b) == 0;
}

bool wideTextEquals(const wchar_t* a, const wchar_t* b)
{
    bool equal = false;
    return nullCase(a, b, equal) ? equal : std::wcscmp(a, b) == 0;
}

bool wideTextEqualsNoCase(const wchar_t* a, const wchar_t* b)
{
    bool equal = false;
    if (nullCase(a, b, equal)) {
        return equal;
    }
    for (; *a != L'\0' && *b != L'\0'; ++a, ++b) {
        if (platform::lowerCase(*a) != platform::lowerCase(*b)) {
            return false;
        }
    }
    // The loop stops at the first terminator: "ab" against "abc" leaves the terminator against
    // 'c', which is unequal.
    return *a == *b;
}
