/*
 * Maps ASCII letters by arithmetic and other characters through one C.UTF-8 locale that both
 * functions share, so the process's own locale plays no part.
 */
#include "platform/CaseFold.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace platform {

namespace {

// Created on the first call and kept until the process ends. Null where the system lacks the
// locale; characters above ASCII then stay unchanged.
locale_t unicodeLocale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

wchar_t lowerCase(wchar_t c)
{
    if (c < 0x80) {
        return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c;
    }
    locale_t locale = unicodeLocale();
    return locale != static_cast<locale_t>(nullptr) ? static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), locale))
                                                    : c;
}

wchar_t upperCase(wchar_t c)
{
    if (c < 0x80) {
        return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
    }
    locale_t locale = unicodeLocale();
    return locale != static_cast<locale_t>(nullptr) ? static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), locale))
                                                    : c;
}

} // namespace platform
