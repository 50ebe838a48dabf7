#include "ui/model/HelpPage.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/files/PathText.h"
#include "platform/FsPath.h"

namespace {

constexpr std::wstring_view pageName = L"help.htm";

std::wstring pageIn(std::wstring_view helpFolder, std::wstring_view language)
{
    const std::wstring page = k6200::pathJoin(k6200::pathJoin(helpFolder, language), pageName);
    std::error_code error;
    return std::filesystem::is_regular_file(platform::fsPath(page), error) ? page : std::wstring();
}

} // namespace

std::wstring helpPagePath(std::wstring_view helpFolder, std::wstring_view language)
{
    for (const std::wstring_view tried : { language, std::wstring_view(L"eng") }) {
        if (std::wstring page = pageIn(helpFolder, tried); !page.empty()) {
            return page;
        }
    }
    // The last language folder by name, so the choice does not hang on the file system's order.
    std::vector<std::wstring> folders;
    std::error_code error;
    for (std::filesystem::directory_iterator it(platform::fsPath(std::wstring(helpFolder)), error), end;
         !error && it != end; it.increment(error)) {
        if (it->is_directory(error)) {
            folders.push_back(platform::widePath(it->path().filename()));
        }
    }
    std::sort(folders.begin(), folders.end());
    return folders.empty() ? std::wstring() : pageIn(helpFolder, folders.back());
}
