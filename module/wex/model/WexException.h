#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace k6200 {
class Stream;
}

namespace wex {

// A failure of the deflection-shape files: an interface error code (section "InterfaceError"),
// the place it was thrown from, and a text that this module leaves empty.
class Exception : public std::exception {
public:
    Exception(int32_t code, std::string text, std::string sourceName, int32_t line);

    const char* what() const noexcept override { return text_.c_str(); }
    int32_t code() const { return code_; }
    const std::string& text() const { return text_; }
    const std::string& sourceName() const { return sourceName_; }
    int32_t line() const { return line_; }

private:
    int32_t code_;
    std::string text_;
    std::string sourceName_;
    int32_t line_;
};

inline constexpr const char* projectSourceName = "wex_project";

// Throws the code with the caller's line (__LINE__: the fuzz build's clang has no
// std::source_location).
[[noreturn]] void fail(int32_t code, int32_t line);
// Throws the stream's sticky error code, when it has one, with the caller's line.
void checkStream(const k6200::Stream& stream, int32_t line);

} // namespace wex
