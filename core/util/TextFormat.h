#pragma once

// printf-style formatting into fixed-capacity buffers, as the record fields and device commands
// hold their texts. The buffer of n characters always ends with a terminator; n = 0 writes nothing.

#include "core/util/Printf.h"

#include <cstddef>
#include <string>
#include <string_view>

// At most n - 1 bytes of source, then the terminator.
void copyTextBounded(char* destination, std::size_t n, const char* source);
void copyWideTextBounded(wchar_t* destination, std::size_t n, std::wstring_view source);

template <typename... Args> void formatText(char* buffer, std::size_t n, std::string_view format, const Args&... args)
{
    copyTextBounded(buffer, n, printfText(format, args...).c_str());
}

template <typename... Args>
void formatWideText(wchar_t* buffer, std::size_t n, std::wstring_view format, const Args&... args)
{
    copyWideTextBounded(buffer, n, printfText(format, args...));
}
