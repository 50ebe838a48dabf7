#pragma once

#include <string>

// path with the suffix in front of its file name's extension ("a.uff" + "_coh" -> "a_coh.uff"),
// or appended when the name has no extension (no ".", or only a leading one). A "." in a folder
// of the path is not an extension.
std::wstring insertBeforeExtension(const std::wstring& path, const std::wstring& suffix);
