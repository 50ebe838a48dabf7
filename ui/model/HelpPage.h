#pragma once

#include <string>
#include <string_view>

// The help page for a language: <help folder>/<language>/help.htm, else the English one, else the
// page of the last language folder there is, provided it exists; empty when there is no page at all.
std::wstring helpPagePath(std::wstring_view helpFolder, std::wstring_view language);
