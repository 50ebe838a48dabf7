/*
 * Loads and stores the user's notices as lines of a text file. Both read and readText go through
 * fileLines, which asks readPath for the file on each call, so a copy saved by writeText is picked
 * up by the next read. writeText itself only ever changes the user's copy.
 */
#include "ui/model/UserNotices.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/files/FileCreation.h"
#include "core/paths/PathTable.h"
#include "core/stream/InterfaceError.h"
#include "core/textfile/TextFileLines.h"
#include "platform/FsPath.h"

namespace usernotices {

namespace {

std::vector<std::wstring> fileLines(const k6200::PathTable& paths)
{
    std::vector<std::wstring> lines;
    // Ready-made notices of a line each.
    constexpr size_t maxFileBytes = 1024 * 1024;
    readTextFile(platform::fsPath(readPath(paths)), lines, maxFileBytes);
    return lines;
}

} // namespace

std::wstring readPath(const k6200::PathTable& paths)
{
    std::error_code error;
    // With the error code exists does not throw; a failed check counts as no copy and leads to the
    // default.
    if (std::filesystem::exists(platform::fsPath(paths.userNoticesFile), error)) {
        return paths.userNoticesFile;
    }
    return paths.programUserNoticesFile;
}

std::vector<std::wstring> read(const k6200::PathTable& paths)
{
    std::vector<std::wstring> notices;
    for (std::wstring& line : fileLines(paths)) {
        if (line.find_first_not_of(L" \t") != std::wstring::npos) {
            notices.push_back(std::move(line));
        }
    }
    return notices;
}

std::wstring readText(const k6200::PathTable& paths)
{
    std::wstring text;
    for (const std::wstring& line : fileLines(paths)) {
        if (!text.empty()) {
            text += L'\n';
        }
        text += line;
    }
    return text;
}

bool writeText(const k6200::PathTable& paths, std::wstring_view text)
{
    const std::filesystem::path file = platform::fsPath(paths.userNoticesFile);
    std::error_code error;
    std::vector<std::wstring> lines;
    if (text.empty()) {
        // With a default present, lines stays empty and an empty copy is written below, which
        // hides the default.
        if (!std::filesystem::exists(platform::fsPath(paths.programUserNoticesFile), error)) {
            std::filesystem::remove(file, error);
            // Removing a file that is not there sets no error, so that also counts as success.
            return !error;
        }
    } else {
        // The <= keeps the empty line after a final line feed: "a\n" gives "a" and "".
        for (size_t start = 0; start <= text.size();) {
            const size_t end = std::min(text.find(L'\n', start), text.size());
            std::wstring line(text.substr(start, end - start));
            if (!line.empty() && line.back() == L'\r') {
                line.pop_back();
            }
            lines.push_back(std::move(line));
            start = end + 1;
        }
    }
    // The folder must exist before the file can be written; if making it fails, nothing is
    // written.
    return k6200::makeDirectoriesOnDisc(platform::widePath(file.parent_path())) == InterfaceError::NoError
        && writeTextFile(file, lines);
}

} // namespace usernotices
