/*
 * Instantiates fmt's wchar_t formatting engine, the definition that the header's extern
 * declaration relies on.
 */
#include "platform/WideFormat.h"

template void fmt::detail::vformat_to<wchar_t>(fmt::detail::buffer<wchar_t>& buffer,
    fmt::basic_string_view<wchar_t> format, fmt::basic_format_args<fmt::buffer_context<wchar_t>> args,
    fmt::detail::locale_ref locale);
