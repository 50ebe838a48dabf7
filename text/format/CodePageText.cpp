/*
 * Converts between wide text and 8-bit text, adding to the core conversions the rule that
 * LanguageCodePage means the current language's code page. That page is read at the time of the
 * call, so the same text can give other bytes after a language change. The bool forms report a
 * failure, while the returning forms show it only as an empty result.
 */
#include "text/format/CodePageText.h"

#include "core/project/TreeNode.h"
#include "text/format/AbsentValueText.h"
#include "text/format/ReturnedText.h"
#include "text/sections/LocalizationTexts.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t resolveCodePage(uint32_t codePage)
{
    return codePage == LanguageCodePage ? LocalizationTexts.codePage.load() : codePage;
}

} // namespace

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
    // Without this exit, size - 1 below would wrap around to a huge count and the copy would run
    // past the buffer.
    if (size == 0) {
        return;
    }
    std::string utf8 = toMultiByteText(text, Utf8CodePage);
    // One byte stays free for the terminator: with size 4, "abcd" is stored as "abc".
    size_t length = std::min(utf8.size(), size - 1);
    std::memcpy(buffer, utf8.data(), length);
    buffer[length] = '\0';
}

bool toLanguageCodePage(std::wstring_view text, NarrowText& out)
{
    // The language's page is read once and then used from out, so the recorded page is the one the
    // bytes were made with.
    out.codePage = LocalizationTexts.codePage;
    out.text.clear();
    return wideToMultiByte(text, out.codePage, out.text);
}

NarrowText toCodePageString(std::wstring_view text)
{
    NarrowText result;
    toLanguageCodePage(text, result);
    return result;
}

void writeTreeNodeNameText(std::wstring& out, const k6200::TreeNode* node)
{
    // The name is stored with its code page as the second half of its name pair.
    out = node ? fromMultiByteText(node->nameText(), node->nameTag) : std::wstring(AbsentValueText);
}

std::wstring treeNodeNameText(const k6200::TreeNode* node)
{
    return returnedText(writeTreeNodeNameText, node);
}
