#pragma once

// Files that clients name in their requests. A name is taken only inside the server's folder:
// relative to it or absolute within it, '\' read as '/', no ".." anywhere, no symbolic link on
// the way out of the folder, and only regular files (or a file yet to be created). A name in a
// folder that is not there is taken: it is inside, and creating or opening it fails.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace r2616 {

// The file inside root that the request names, or nothing when it names one outside or not a file.
std::optional<std::filesystem::path> confinedPath(const std::filesystem::path& root, const std::string& requested);

// The text of a NUL-terminated 8-bit field of at most n bytes; it need not be terminated.
std::string fieldText(const uint8_t* field, size_t n);

enum class FileResult { Done, CannotOpen, TooLarge, CannotRead, CannotCreate, CannotWrite };

// The whole file, opened without following a final link; a file above the limit is not read.
FileResult readWholeFile(const std::filesystem::path& file, size_t limit, std::vector<uint8_t>& bytes);
// Replaces the file through a new one beside it, so a failure (a full disk) leaves the old file as
// it was and no new one. No bytes count as a failed write: an empty file is made where none was,
// and an existing file stays as it was.
FileResult writeWholeFile(const std::filesystem::path& file, const uint8_t* bytes, size_t count);
// Whether a regular file is there that can be opened for reading.
bool fileExists(const std::filesystem::path& file);

} // namespace r2616
