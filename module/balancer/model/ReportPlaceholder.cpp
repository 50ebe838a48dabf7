/*
 * Keeps the whole placeholder text, passes over its first word and reads the whole numbers after
 * it in order, stopping at the first thing that is not one.
 */
#include "module/balancer/model/ReportPlaceholder.h"

#include <cctype>
#include <charconv>
#include <cstdint>

namespace k6200 {

namespace {

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

ReportPlaceholder::ReportPlaceholder(std::string_view placeholder)
    : text(placeholder)
{
    const char* at = placeholder.data();
    const char* const end = at + placeholder.size();
    const auto skipSpace = [&at, end] {
        while (at != end && isSpace(*at)) {
            ++at;
        }
    };
    skipSpace();
    while (at != end && !isSpace(*at)) {
        ++at;
    }
    for (int& number : numbers) {
        skipSpace();
        // from_chars takes a minus sign but no plus, so a plus directly before a digit is skipped.
        if (end - at > 1 && at[0] == '+' && std::isdigit(static_cast<unsigned char>(at[1])) != 0) {
            ++at;
        }
        int64_t value = 0;
        const auto [stop, error] = std::from_chars(at, end, value);
        // Numbers read so far stay valid, and count tells how many there are.
        if (error != std::errc() || value < -numberLimit || value > numberLimit) {
            return;
        }
        number = static_cast<int>(value);
        ++count;
        at = stop;
    }
}

} // namespace k6200
