#pragma once

// A placeholder of a report template: its name and up to two whole numbers after white space.

#include <string_view>

namespace k6200 {

struct ReportPlaceholder {
    // Template numbers name runs, planes and blades; beyond this size they are no numbers.
    static constexpr int numberLimit = 1000000;

    std::string_view text;
    int count = 0; // numbers read, up to the first that is missing, unreadable or out of range
    int numbers[2] = { 0, 0 };

    explicit ReportPlaceholder(std::string_view placeholder);
    bool is(std::string_view name) const { return text.starts_with(name); }
};

} // namespace k6200
