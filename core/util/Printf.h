#pragma once

// printf-style formatting of the system's texts: printfText(format, values...) gives the text.
// fmt's printf engine does the work, compiled once in Printf.cpp: its headers take seconds to
// compile, and most files that log or fill a text would otherwise compile them. The values travel
// there as PrintfArg, which keeps what printf looks at: an integer's size and signedness, float or
// double, a text, a pointer. A format whose conversions do not fit the values throws
// std::runtime_error.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

template <typename Char> class PrintfArg {
public:
    enum class Kind : uint8_t { Int, UInt, LongLong, ULongLong, Bool, Character, Float, Double, LongDouble, CString, String, Pointer };

    template <typename T>
        requires std::is_arithmetic_v<T>
    PrintfArg(T value)
    {
        if constexpr (std::is_same_v<T, bool>) {
            set(Kind::Bool, value);
        } else if constexpr (std::is_same_v<T, Char> || std::is_same_v<T, char>) {
            set(Kind::Character, static_cast<Char>(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            kind_ = std::is_same_v<T, float> ? Kind::Float : std::is_same_v<T, double> ? Kind::Double : Kind::LongDouble;
            floating_ = value;
        } else {
            static_assert(!std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t>
                    && !std::is_same_v<T, char32_t>,
                "a character of another width than the format's");
            // As printf sees it: what fits an int is an int, the rest long long.
            constexpr bool wide = sizeof(T) > sizeof(int);
            if constexpr (std::is_signed_v<T>) {
                set(wide ? Kind::LongLong : Kind::Int, static_cast<long long>(value));
            } else {
                kind_ = wide ? Kind::ULongLong : Kind::UInt;
                unsigned_ = value;
            }
        }
    }
    PrintfArg(const Char* text)
        : kind_(Kind::CString)
        , text_(text)
    {
    }
    PrintfArg(std::basic_string_view<Char> text)
        : kind_(Kind::String)
        , text_(text.data())
        , length_(text.size())
    {
    }
    PrintfArg(const std::basic_string<Char>& text)
        : PrintfArg(std::basic_string_view<Char>(text))
    {
    }
    PrintfArg(const void* pointer)
        : kind_(Kind::Pointer)
        , pointer_(pointer)
    {
    }
    PrintfArg(std::nullptr_t)
        : PrintfArg(static_cast<const void*>(nullptr))
    {
    }

    Kind kind() const { return kind_; }
    long long integer() const { return signed_; }
    unsigned long long unsignedInteger() const { return unsigned_; }
    long double floating() const { return floating_; }
    const Char* text() const { return text_; }
    std::size_t length() const { return length_; }
    const void* pointer() const { return pointer_; }

private:
    void set(Kind kind, long long value)
    {
        kind_ = kind;
        signed_ = value;
    }

    Kind kind_;
    union {
        long long signed_;
        unsigned long long unsigned_;
        long double floating_;
        const Char* text_;
        const void* pointer_;
    };
    std::size_t length_ = 0;
};

std::string vprintfText(std::string_view format, std::initializer_list<PrintfArg<char>> args);
std::wstring vprintfText(std::wstring_view format, std::initializer_list<PrintfArg<wchar_t>> args);

// Into out, cut to its size; the length written. Texts of a few hundred characters are formatted
// without allocating, so a busy log line costs no trip to the heap.
std::size_t vprintfCut(std::span<char> out, std::string_view format, std::initializer_list<PrintfArg<char>> args);

template <typename... Args> std::size_t printfCut(std::span<char> out, std::string_view format, const Args&... args)
{
    return vprintfCut(out, format, { PrintfArg<char>(args)... });
}

template <typename... Args> std::string printfText(std::string_view format, const Args&... args)
{
    return vprintfText(format, { PrintfArg<char>(args)... });
}

template <typename... Args> std::wstring printfText(std::wstring_view format, const Args&... args)
{
    return vprintfText(format, { PrintfArg<wchar_t>(args)... });
}
