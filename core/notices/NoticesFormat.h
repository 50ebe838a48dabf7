#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What the notices reader and writer share: the member names of the JSON form and their texts.
namespace noticesFormat {

inline constexpr const char* notes = "notes";
inline constexpr const char* time = "time";
inline constexpr const char* text = "text";

inline constexpr std::string_view noErrorText = "no error";
// The notes of years take some MB at most; a larger file is not read.
inline constexpr size_t maxFileBytes = 16 * 1024 * 1024;
// The message for an error number of reading or writing the file: the system's, or why the reader
// refused the file.
std::string fileErrorText(int errorNumber);

} // namespace noticesFormat
