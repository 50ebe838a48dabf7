#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Many texts are printf formats that the program fills with its own arguments, so a translation of
// such a text must take exactly the arguments of its English default.

// What each conversion of a format takes, in order: one '*' per width or precision given as an
// argument, the length modifier and the conversion letter ("%-*.3ld" gives "*ld"); "%%" takes
// nothing and is not listed. None when a '%' starts no valid conversion, or a width or precision
// is too large to be meant.
std::optional<std::vector<std::wstring>> printfConversions(std::wstring_view text);

// A text is a format when all its '%' are valid and at least one is there.
bool isPrintfFormat(std::wstring_view text);

// A translation may stand in for a format when it is one with the same conversions in the same order.
bool keepsPrintfConversions(std::wstring_view format, std::wstring_view translation);
