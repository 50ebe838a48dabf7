#pragma once

// Wide strings are UTF-32 in memory on Linux but UTF-16LE in every file and on every wire,
// as they were on the original platform. These conversions are the only place that knows.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// UTF-16 code units of a wide string (characters beyond the BMP become surrogate pairs).
std::u16string toUtf16(std::wstring_view text);
// The wide string of UTF-16 code units; a lone surrogate is kept as its own character.
std::wstring fromUtf16(std::u16string_view units);

// UTF-16LE bytes of a wide string, and back (an odd trailing byte is ignored).
std::string toUtf16le(std::wstring_view text);
std::wstring fromUtf16le(std::string_view bytes);

// UTF-8, for file names, the terminal and libraries that speak it. Invalid bytes become U+FFFD.
std::string toUtf8(std::wstring_view text);
std::wstring fromUtf8(std::string_view bytes);

} // namespace platform
