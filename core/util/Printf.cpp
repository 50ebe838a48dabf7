#include "core/util/Printf.h"

template void fmt::detail::vprintf<char, fmt::printf_context>(
    fmt::detail::buffer<char>&, fmt::basic_string_view<char>, fmt::basic_format_args<fmt::printf_context>);
template void fmt::detail::vprintf<wchar_t, fmt::wprintf_context>(
    fmt::detail::buffer<wchar_t>&, fmt::basic_string_view<wchar_t>,
    fmt::basic_format_args<fmt::wprintf_context>);
