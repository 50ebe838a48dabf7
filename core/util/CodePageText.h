#pragma once

#include "core/util/CodePages.h"
#include "core/util/NarrowText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The code-page conversions of core/util/CodePages.h, where code page 0 stands for the current
// language's code page.

constexpr uint32_t LanguageCodePage = 0;
constexpr uint32_t DefaultLanguageCodePage = 1252;

// The code page in which 8-bit texts of the current language are written, set when a language file
// is loaded. Worker threads convert texts with it.
uint32_t languageCodePage();
void setLanguageCodePage(uint32_t codePage);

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
