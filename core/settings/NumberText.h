#pragma once

// Locale-free number texts of the settings files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Leading blanks, an optional sign and decimal digits; reading stops at the first other
// character, whose position goes to `end` when given. Nothing when there are no digits or the
// number does not fit.
std::optional<int32_t> parseLeadingInt(std::wstring_view text, size_t* end = nullptr);
// Leading blanks, then a decimal number with optional sign, fraction and exponent; reading stops
// after it. Nothing when there is no number or it does not fit.
std::optional<double> parseLeadingDouble(std::wstring_view text);
std::optional<float> parseLeadingFloat(std::wstring_view text);

// printf "%.<precision>g", with the exponent written with its sign and at least three digits
// (1e+006), as the settings files have always held it.
std::wstring formatGeneral(double value, int precision);
