#include "ui/model/FileTitles.h"

#include "core/files/DirListing.h"
#include "core/textfile/StringUtils.h"

std::vector<std::wstring> listFileTitles(std::wstring_view folder)
{
    std::vector<k6200::DirEntry> entries;
    k6200::listDirectory(entries, folder, L"*");
    std::vector<std::wstring> titles;
    for (const k6200::DirEntry& entry : entries) {
        if (entry.isDirectory)
            continue;
        std::wstring title = entry.name;
        cutAtFirstDot(title);
        titles.push_back(std::move(title));
    }
    sortStringList(titles);
    return titles;
}
