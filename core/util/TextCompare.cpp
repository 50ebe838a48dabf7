#include "core/util/TextCompare.h"

#include <locale.h>

#include <cstring>
#include <cwchar>
#include <cwctype>

namespace {

// Lower-casing in the "C" locale would know only A to Z; names carry accented letters too.
locale_t unicodeLocale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

wint_t toLower(wchar_t c)
{
    locale_t locale = unicodeLocale();
    return locale != static_cast<locale_t>(nullptr) ? towlower_l(static_cast<wint_t>(c), locale)
                                                    : std::towlower(static_cast<wint_t>(c));
}

// Settles the cases with a null text; true when the answer is in equal.
template <typename Char> bool nullCase(const Char* a, const Char* b, bool& equal)
{
    if (a == nullptr || b == nullptr) {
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
        if (toLower(*a) != toLower(*b)) {
            return false;
        }
    }
    return *a == *b;
}
