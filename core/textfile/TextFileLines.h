#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// Writes every line with a CR LF line end as 8-bit text in the system code page, or, when a
// character has no form there, as UTF-8 with its signature. The file is replaced whole
// (platform::replaceFile): on any failure it is false and an earlier file stays as it was.
bool writeTextFile(const std::filesystem::path& path, const std::vector<std::wstring>& lines);

// Appends the lines of a text file, without their line ends; the encoding comes from the
// byte-order mark (UTF-8, UTF-16 either order), else the file is 8-bit text in the system code
// page. Only a regular file of at most maxBytes is read. On failure the list is emptied and the
// result is false.
bool readTextFile(const std::filesystem::path& path, std::vector<std::wstring>& lines, size_t maxBytes);
