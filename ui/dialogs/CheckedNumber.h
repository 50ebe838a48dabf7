#pragma once

#include <optional>
#include <string_view>

// A typed number within inclusive limits; otherwise the value-error box naming the row label and
// the limit (with the unit, when given) and none.
std::optional<double> checkedNumber(
    std::wstring_view label, std::wstring_view text, double minimum, double maximum, std::wstring_view unit = {});
