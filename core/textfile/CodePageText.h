#pragma once

// 8-bit texts in a Windows code page, for files that carry no byte-order mark.

#include <string>
#include <string_view>

// Linux has no system code page; 8-bit files come from the Windows installations, whose
// default this is.
constexpr int systemAnsiCodePage = 1252;

// Code page 0 is the system's; an unknown code page is read as the system's. A byte that the
// code page does not define becomes U+FFFD.
std::wstring decodeCodePage(std::string_view bytes, int codePage);

// False when a character has no form in the code page.
bool encodeCodePage(std::wstring_view text, int codePage, std::string& bytes);
