#pragma once

#include <optional>
#include <string_view>

// A typed number: the whole text, blanks around it allowed, must read as one finite number.
// Independent of the locale; a decimal comma counts as a point (the keypad offers both).
std::optional<double> parseEnteredNumber(std::wstring_view text);

// A typed number checked against inclusive limits.
struct NumberCheck {
    enum Result { ok, notANumber, tooSmall, tooLarge };
    Result result = notANumber;
    double value = 0.0;
};
NumberCheck checkEnteredNumber(std::wstring_view text, double minimum, double maximum);
