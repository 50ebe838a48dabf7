#include "ui/model/FileTitles.h"

#include "core/files/DirListing.h"
#include "core/textfile/StringUtils.h"
#include "platform/FileReplace.h"
#include "platform/WideText.h"

std::vector<std::wstring> listFileTitles(std::wstring_view folder)
{
    std::vector<k6200::DirEntry> entries;
    k6200::listDirectory(entries, folder, L"*");
    std::vector<std::wstring> titles;
    for (const k6200::DirEntry& entry : entries) {
        // A file being written (a profile or colour file on its way in) is none of them yet.
        if (entry.isDirectory || platform::isTemporaryName(platform::toUtf8(entry.name)))
            continue;
        std::wstring title = entry.name;
        cutAtFirstDot(title);
        titles.push_back(std::move(title));
    }
    sortStringList(titles);
    return titles;
}
