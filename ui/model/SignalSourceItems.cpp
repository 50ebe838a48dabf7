/*
 * Lists the signal sources by reading the demo and recorder folders, and finds the row of the
 * source in use. Both folders go through one helper that filters and sorts the names, and the kind
 * of source travels in the item's id.
 */
#include "ui/model/SignalSourceItems.h"

#include "core/files/DirListing.h"
#include "core/records/RecordFolder.h"
#include "core/textfile/StringUtils.h"
#include "text/sections/SignalSourceTexts.h"

namespace {

std::vector<std::wstring> sortedEntries(std::wstring_view folder, bool recordsOnly)
{
    std::vector<k6200::DirEntry> entries;
    k6200::listDirectory(entries, folder, L"*");
    std::vector<std::wstring> names;
    for (const k6200::DirEntry& entry : entries) {
        // Records must be directories that hold data; for the demo folder each listed entry is
        // taken.
        if (!recordsOnly || (entry.isDirectory && k6200::recordHasData(folder, entry.name))) {
            names.push_back(entry.name);
        }
    }
    sortStringList(names);
    return names;
}

} // namespace

std::vector<MenuItem> signalSourceItems(std::wstring_view demoFolder, std::wstring_view recorderFolder)
{
    std::vector<MenuItem> items { { SignalSourceTexts.Live, sourceitem::Live } };
    for (std::wstring& name : sortedEntries(demoFolder, false)) {
        items.push_back({ std::move(name), sourceitem::Demo });
    }
    const std::vector<std::wstring> records = sortedEntries(recorderFolder, true);
    for (const std::wstring& name : records) {
        items.push_back({ name, sourceitem::Record });
    }
    if (!records.empty()) {
        items.push_back({ SignalSourceTexts.AllRecords, sourceitem::AllRecords });
    }
    return items;
}

int signalSourceItemToSelect(const std::vector<MenuItem>& items, std::wstring_view name, int32_t id)
{
    for (size_t i = 0; i < items.size(); ++i) {
        // A demo entry and a record may share a name, so the kind has to match too.
        if (items[i].id == id && items[i].label == name) {
            return static_cast<int>(i);
        }
    }
    // Row 0 is "Live" in a list made by signalSourceItems.
    return 0;
}
