#pragma once

// Apart from FileTime.h, which most files include, so that they need not compile <filesystem>.

#include <filesystem>

#include "core/util/FileTime.h"

// The file's last-write time as a local file time; the current local time when it does not exist.
FILETIME fileModifiedTime(const std::filesystem::path& path);
