#pragma once

#include <string_view>

// What a value text shows when it is given no value, or a code that its table does not list.
inline constexpr std::wstring_view AbsentValueText = L"???";
