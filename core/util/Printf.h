#pragma once

// fmt's printf engine for the printf-style formats the system's texts use. Every translation unit
// that formats through fmt::sprintf would otherwise compile the whole engine anew (seconds of
// compile time each); here it is compiled once, in Printf.cpp, for narrow and wide texts.

#include <fmt/printf.h>
#include <fmt/xchar.h>

extern template void fmt::detail::vprintf<char, fmt::printf_context>(
    fmt::detail::buffer<char>&, fmt::basic_string_view<char>, fmt::basic_format_args<fmt::printf_context>);
extern template void fmt::detail::vprintf<wchar_t, fmt::wprintf_context>(
    fmt::detail::buffer<wchar_t>&, fmt::basic_string_view<wchar_t>,
    fmt::basic_format_args<fmt::wprintf_context>);
