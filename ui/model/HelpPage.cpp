/*
 * Looks for the help page in a fixed order of folders, testing the file system at each call and
 * reporting trouble as "no page" instead of throwing.
 */
#include "ui/model/HelpPage.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace {

constexpr const char* pageName = "help.htm";

bool isPage(const std::filesystem::path& path)
{
    // With the error_code overload a missing or unreadable path gives false rather than an
    // exception.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

std::optional<std::filesystem::path> findHelpPage(const std::filesystem::path& helpFolder, const std::wstring& language)
{
    for (const std::filesystem::path& folder : { helpFolder / language, helpFolder / "eng" }) {
        if (isPage(folder / pageName)) {
            return folder / pageName;
        }
    }
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    // A missing help folder sets error at once, so the loop is skipped and folders stays empty.
    for (std::filesystem::directory_iterator it(helpFolder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error)) {
            folders.push_back(it->path());
        }
    }
    // Listing order differs between file systems: the last by name.
    std::sort(folders.begin(), folders.end());
    // Just the last folder is tried: with "deu" and "fra" a page in "deu" alone is not found.
    if (!folders.empty() && isPage(folders.back() / pageName)) {
        return folders.back() / pageName;
    }
    return std::nullopt;
}
