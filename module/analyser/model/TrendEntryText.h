#pragma once

#include <string>
#include <string_view>

namespace k6200 {

// The text of a trend entry of continuous saving: a name of six numbers (the period start) is its
// date and time, one of twelve (the end, then the start) "start (end)", either followed by the
// count that a second entry of the same second carries; false for any other name.
bool trendEntryText(std::wstring_view name, std::wstring& text);

} // namespace k6200
