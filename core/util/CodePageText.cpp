/*
 * Converts between wide text and multi-byte code pages. LanguageCodePage stands for the language's
 * current code page and is resolved at each call, so a change by setLanguageCodePage applies to
 * later conversions.
 */
#include "core/util/CodePageText.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

std::atomic<uint32_t> currentLanguageCodePage { DefaultLanguageCodePage };

uint32_t resolveCodePage(uint32_t codePage)
{
    return codePage == LanguageCodePage ? languageCodePage() : codePage;
}

} // namespace

uint32_t languageCodePage()
{
    return currentLanguageCodePage.load();
}

void setLanguageCodePage(uint32_t codePage)
{
    currentLanguageCodePage.store(codePage);
}

bool multiByteToText(std::string_view text, uint32_t codePage, std::wstring& out)
{
    return multiByteToWide(text, resolveCodePage(codePage), out);
}

bool textToMultiByte(std::wstring_view text, uint32_t codePage, std::string& out)
{
    return wideToMultiByte(text, resolveCodePage(codePage), out);
}

std::wstring fromMultiByteText(std::string_view text, uint32_t codePage)
{
    std::wstring result;
    // The success flag is dropped; a caller who must detect failure uses multiByteToText directly.
    multiByteToText(text, codePage, result);
    return result;
}

std::string toMultiByteText(std::wstring_view text, uint32_t codePage)
{
    std::string result;
    textToMultiByte(text, codePage, result);
    return result;
}

std::wstring fromUtf8Text(std::string_view text)
{
    return fromMultiByteText(text, Utf8CodePage);
}

void copyUtf8Bounded(std::wstring_view text, char* buffer, size_t size)
{
    // With size 0 there is no room for the terminator, and size - 1 would wrap to a huge length.
    if (size == 0) {
        return;
    }
    std::string utf8 = toMultiByteText(text, Utf8CodePage);
    // The limit counts UTF-8 bytes, not characters: size 4 keeps at most three bytes.
    size_t length = std::min(utf8.size(), size - 1);
    std::memcpy(buffer, utf8.data(), length);
    buffer[length] = '\0';
}

bool toLanguageCodePage(std::wstring_view text, NarrowText& out)
{
    // Read once and stored with the text, so the bytes and their code page agree even if the
    // language changes meanwhile.
    out.codePage = languageCodePage();
    out.text.clear();
    return wideToMultiByte(text, out.codePage, out.text);
}

NarrowText toCodePageString(std::wstring_view text)
{
    NarrowText result;
    toLanguageCodePage(text, result);
    return result;
}
