#pragma once

// The files of a tree node in its project folder, named after the node number.

#include <cstdint>
#include <string>
#include <string_view>

namespace k6200 {

std::wstring dataFilePath(uint32_t id, std::wstring_view folder);
std::wstring recordsFolderPath(uint32_t id, std::wstring_view folder);
std::wstring refFilePath(uint32_t id, std::wstring_view folder);
std::wstring noticesFilePath(uint32_t id, std::wstring_view folder);

} // namespace k6200
