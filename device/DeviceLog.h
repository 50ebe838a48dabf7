#pragma once

#include <string>
#include <string_view>

#include <fmt/printf.h>

// Lines of the device layer for the program log: printf-style formats as the callers quote them,
// %s taking wide strings.
void writeDeviceLogLine(int level, const std::wstring& line);

template <typename... Args>
void deviceLog(int level, std::wstring_view format, const Args&... args)
{
    writeDeviceLogLine(level, fmt::vsprintf(format, fmt::make_wprintf_args(args...)));
}
