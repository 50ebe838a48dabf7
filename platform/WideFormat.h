#pragma once

// fmt's wide-text formatting (fmt::format(L"...")). Its formatting engine for wchar_t is compiled
// once, in WideFormat.cpp, rather than in every file that formats wide text, where it cost about
// ten seconds of compile time each.

#include <fmt/xchar.h>

extern template void fmt::detail::vformat_to<wchar_t>(fmt::detail::buffer<wchar_t>& buffer,
    fmt::basic_string_view<wchar_t> format, fmt::basic_format_args<fmt::buffer_context<wchar_t>> args,
    fmt::detail::locale_ref locale);
