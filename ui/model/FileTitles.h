#pragma once

#include <string>
#include <string_view>
#include <vector>

// The files (not folders, nor the temporaries of files being written) of a folder, each name cut at
// its first '.', sorted by name ignoring letter case, whatever order the file system lists them in;
// empty when the folder is missing.
std::vector<std::wstring> listFileTitles(std::wstring_view folder);
