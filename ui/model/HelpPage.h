#pragma once

#include <filesystem>
#include <optional>

// The help page for a language: "help.htm" in the language's folder of the help folder, else in
// "eng", else in the last language folder there is; none when that page does not exist either.
std::optional<std::filesystem::path> findHelpPage(
    const std::filesystem::path& helpFolder, const std::wstring& language);
