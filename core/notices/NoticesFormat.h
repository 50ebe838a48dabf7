#pragma once

#include <string>
#include <string_view>

// What the notices reader and writer share: the member names of the JSON form and their texts.
namespace noticesFormat {

inline constexpr const char* notes = "notes";
inline constexpr const char* time = "time";
inline constexpr const char* text = "text";

inline constexpr std::string_view noErrorText = "no error";
// The system's message for an error number.
std::string fileErrorText(int errorNumber);

} // namespace noticesFormat
