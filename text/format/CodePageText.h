#pragma once

#include "core/util/CodePages.h"
#include "core/util/NarrowText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The code-page conversions of core/util/CodePages.h, where code page 0 stands for the current
// language's code page.

namespace k6200 {
class TreeNode;
}

constexpr uint32_t LanguageCodePage = 0;

// True when converted; out is left as it was when neither the code page nor the fallback works.
bool multiByteToText(std::string_view text, uint32_t codePage, std::wstring& out);
bool textToMultiByte(std::wstring_view text, uint32_t codePage, std::string& out);

// The same, returning the result; empty when the conversion failed.
std::wstring fromMultiByteText(std::string_view text, uint32_t codePage);
std::string toMultiByteText(std::wstring_view text, uint32_t codePage);

std::wstring fromUtf8Text(std::string_view text);

// Writes the UTF-8 form of text into buffer, cut to size - 1 bytes (even inside a character) and
// always terminated; nothing for size 0.
void copyUtf8Bounded(std::wstring_view text, char* buffer, size_t size);

// The text in the language's code page, with that code page recorded; false when it cannot be
// converted (out then keeps the code page and an empty text).
bool toLanguageCodePage(std::wstring_view text, NarrowText& out);
// The same, returning the result.
NarrowText toCodePageString(std::wstring_view text);

// A project node's 8-bit name in the code page stored with it; "???" without a node.
void writeTreeNodeNameText(std::wstring& out, const k6200::TreeNode* node);
std::wstring treeNodeNameText(const k6200::TreeNode* node);
