#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The recorder's list of records and what its "Project" menu offers for a selection.
namespace recordlist {

struct Entry {
    std::wstring name;
    // The last write of the record's "data", else of its "header" (file-time ticks).
    int64_t time = 0;
    bool hasNotices = false;
};

// The records of the folder, by name; entries that an interrupted copy or delete left behind are
// deleted first.
std::vector<Entry> listRecords(std::wstring_view folder);

enum MenuId : int32_t {
    New = 1,
    Copy = 5,
    Rename = 6,
    Delete = 7,
    ClearData = 8,
    Notices = 10,
    Export = 11,
    ExportToWav = 16,
    ExportToWavAgain = 18,
    ExportToWavSettings = 19,
};

// The list as the menu sees it: whether it holds records, whether a row is checked, and whether
// any record of the selection holds data.
struct Selection {
    bool hasRecords = false;
    bool anyChecked = false;
    bool hasData = false;
};

bool menuItemEnabled(int32_t id, const Selection& selection);

} // namespace recordlist
