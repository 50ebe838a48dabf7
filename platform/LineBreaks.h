#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The lines of a text without their line ends (LF or CR LF); a final line end adds no empty line.
std::vector<std::wstring> splitAtLineBreaks(std::wstring_view text);

} // namespace platform
