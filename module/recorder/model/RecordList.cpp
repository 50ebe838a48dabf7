/*
 * Reads a folder of records into a sorted list and decides which menu items a selection enables.
 * The listing cleans the folder, sorts the names, then looks up a time and a notices mark for
 * each; the menu rule works on its three flags alone and touches no files.
 */
#include "module/recorder/model/RecordList.h"


#include "core/files/DirListing.h"
#include "core/files/FileQueries.h"
#include "core/files/PathText.h"
#include "core/records/RecordFolder.h"
#include "core/textfile/StringUtils.h"
#include "core/util/FileModifiedTime.h"
#include "core/util/FileTime.h"
#include "platform/FsPath.h"

namespace recordlist {

std::vector<Entry> listRecords(std::wstring_view folder)
{
    std::vector<k6200::DirEntry> found;
    k6200::listAndClean(found, folder, L"*");
    std::vector<std::wstring> names;
    for (const k6200::DirEntry& entry : found) {
        names.push_back(entry.name);
    }
    sortStringList(names);
    std::vector<Entry> entries;
    for (const std::wstring& name : names) {
        const std::wstring record = k6200::pathJoin(folder, name);
        // A name that cannot be spelt back (no UTF-8 on disc) finds neither file; it is listed anyway.
        const std::wstring data = k6200::pathJoin(record, k6200::recordDataFile);
        const std::wstring stamped = k6200::pathExists(data) ? data : k6200::pathJoin(record, k6200::recordHeaderFile);
        entries.push_back(
            { name, fileTimeTicks(fileModifiedTime(platform::fsPath(stamped))), k6200::recordHasNotices(folder, name) });
    }
    return entries;
}

bool menuItemEnabled(int32_t id, const Selection& selection)
{
    // One checked row already counts as a set: with hasRecords and anyChecked both true this is
    // false, so Copy, Rename and Notices go off.
    const bool single = selection.hasRecords && !selection.anyChecked;
    switch (id) {
    case Copy:
    case Rename:
    case Notices:
        return single;
    case Delete:
    case Export:
        return selection.hasRecords;
    case ClearData:
    case ExportToWav:
    case ExportToWavAgain:
        return selection.hasData;
    default:
        // New and the export settings need no record, so they end here, as does an id the switch
        // doesn't know.
        return true;
    }
}

} // namespace recordlist
