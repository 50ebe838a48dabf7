#pragma once

// Conversions between wide texts and 8-bit texts in a given Windows code page, the numbers that
// stored records keep beside their 8-bit texts. Code page 0 is the system's ANSI code page; a code
// page the system cannot convert falls back to it. As with the conversions these records were
// written with, a text ends at its first NUL, an 8-bit sequence that the code page does not define
// becomes U+FFFD, and a character it cannot write becomes '?'.

#include <cstdint>
#include <string>
#include <string_view>

constexpr uint32_t SystemAnsiCodePage = 1252;
constexpr uint32_t Utf8CodePage = 65001;

// True when converted; out is left as it was when neither the code page nor the fallback works.
bool wideToMultiByte(std::wstring_view text, uint32_t codePage, std::string& out);
bool multiByteToWide(std::string_view text, uint32_t codePage, std::wstring& out);
