#pragma once

#include <filesystem>

// The viewer's window without a server, in local mode and in watch-only mode.
void saveViewerScreens(const std::filesystem::path& output);
