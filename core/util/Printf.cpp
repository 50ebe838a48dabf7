/*
 * Runs fmt's printf engine on PrintfArg values. The public functions all go through formatInto,
 * which converts the arguments with toFmt and formats into a memory buffer. The two vprintfText
 * overloads turn that buffer into a string, while vprintfCut copies what fits into the caller's
 * span.
 */
#include "core/util/Printf.h"

#include <fmt/printf.h>

#include <algorithm>
#include <vector>

#include "platform/WideFormat.h"

namespace {

// Reads the union member that the kind says was filled: bool, character and signed kinds share the
// signed integer, and the three floating kinds share the long double. The cast then restores the
// type the engine is to see.
template <typename Context, typename Char> fmt::basic_format_arg<Context> toFmt(const PrintfArg<Char>& arg)
{
    using Kind = typename PrintfArg<Char>::Kind;
    switch (arg.kind()) {
    case Kind::Int:
        // Loses nothing, because the constructor picks Int only for types no wider than int.
        return fmt::detail::make_arg<Context>(static_cast<int>(arg.integer()));
    case Kind::UInt:
        return fmt::detail::make_arg<Context>(static_cast<unsigned>(arg.unsignedInteger()));
    case Kind::LongLong:
        return fmt::detail::make_arg<Context>(arg.integer());
    case Kind::ULongLong:
        return fmt::detail::make_arg<Context>(arg.unsignedInteger());
    case Kind::Bool:
        return fmt::detail::make_arg<Context>(arg.integer() != 0);
    case Kind::Character:
        return fmt::detail::make_arg<Context>(static_cast<Char>(arg.integer()));
    case Kind::Float:
        return fmt::detail::make_arg<Context>(static_cast<float>(arg.floating()));
    case Kind::Double:
        return fmt::detail::make_arg<Context>(static_cast<double>(arg.floating()));
    case Kind::LongDouble:
        return fmt::detail::make_arg<Context>(arg.floating());
    case Kind::CString:
        return fmt::detail::make_arg<Context>(arg.text());
    case Kind::String:
        // Carries its length, so the text needs no terminator, unlike CString.
        return fmt::detail::make_arg<Context>(fmt::basic_string_view<Char>(arg.text(), arg.length()));
    case Kind::Pointer:
        break;
    }
    return fmt::detail::make_arg<Context>(arg.pointer());
}

// Formats into buffer; a call with few values allocates nothing of its own.
template <typename Context, typename Char>
void formatInto(fmt::detail::buffer<Char>& buffer, std::basic_string_view<Char> format,
    std::initializer_list<PrintfArg<Char>> args)
{
    constexpr size_t inlineArgs = 16;
    fmt::basic_format_arg<Context> inlineConverted[inlineArgs];
    std::vector<fmt::basic_format_arg<Context>> manyConverted;
    fmt::basic_format_arg<Context>* converted = inlineConverted;
    // Up to 16 values stay in the local array; from 17 on the vector takes over, sized once before
    // its data pointer is taken.
    if (args.size() > inlineArgs) {
        manyConverted.resize(args.size());
        converted = manyConverted.data();
    }
    size_t at = 0;
    for (const PrintfArg<Char>& arg : args) {
        converted[at++] = toFmt<Context>(arg);
    }
    // basic_format_args points to the converted values instead of copying them, so both arrays
    // must outlive this call.
    fmt::detail::vprintf(buffer, fmt::basic_string_view<Char>(format.data(), format.size()),
        fmt::basic_format_args<Context>(converted, static_cast<int>(args.size())));
}

template <typename Context, typename Char>
std::basic_string<Char> format(std::basic_string_view<Char> format, std::initializer_list<PrintfArg<Char>> args)
{
    fmt::basic_memory_buffer<Char> buffer;
    formatInto<Context>(buffer, format, args);
    return fmt::to_string(buffer);
}

} // namespace

std::string vprintfText(std::string_view format, std::initializer_list<PrintfArg<char>> args)
{
    // The parameter named format hides the template of that name, hence the leading ::.
    return ::format<fmt::printf_context>(format, args);
}

std::wstring vprintfText(std::wstring_view format, std::initializer_list<PrintfArg<wchar_t>> args)
{
    return ::format<fmt::wprintf_context>(format, args);
}

std::size_t vprintfCut(std::span<char> out, std::string_view format, std::initializer_list<PrintfArg<char>> args)
{
    fmt::basic_memory_buffer<char, 512> buffer;
    formatInto<fmt::printf_context>(buffer, format, args);
    // No terminator is added: a text of 10 characters and a span of 4 copies 4 and returns 4.
    const std::size_t length = std::min(buffer.size(), out.size());
    std::copy_n(buffer.data(), length, out.data());
    return length;
}
