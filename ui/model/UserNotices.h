#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace k6200 {
struct PathTable;
}

// The user's own ready-made notices, one a line of "user_notices.txt". The program folder may hold
// a read-only default; what the user edits is a copy in the data folder, which wins once it exists.
namespace usernotices {

// The file the notices are read from: the user's copy, else the program's default.
std::wstring readPath(const k6200::PathTable& paths);
// The non-blank lines; none when neither file can be read.
std::vector<std::wstring> read(const k6200::PathTable& paths);
// The whole text, lines joined with line feeds; empty when there is none.
std::wstring readText(const k6200::PathTable& paths);
// Keeps the text in the user's copy. An empty text removes the copy, or, where a default would
// then show again, leaves it empty. False when the file could not be written or removed.
bool writeText(const k6200::PathTable& paths, std::wstring_view text);

} // namespace usernotices
