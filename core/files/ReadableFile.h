#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace k6200 {

// The log's line for a file that its reader refused: "<what> <file> not read: <why>", why in the
// words of platform::readFailureText.
void logReadRefusal(std::wstring_view what, const std::filesystem::path& file, int error, size_t maxBytes);

// For a file that its reader takes whole through means that cannot tell a refused file from a
// missing one (the profile readers, for one): whether the file is there to be read. 0 when it is;
// ENOENT when nothing is there, so the reader's defaults apply; otherwise why it is refused (a
// named pipe, a device or a folder in its place, a file above maxBytes, one the process may not
// read), which the log then says as above.
int checkReadableFile(std::wstring_view what, const std::filesystem::path& file, size_t maxBytes);

} // namespace k6200
