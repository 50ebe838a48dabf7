/*
 * Ties the general project manager to a folder of records. The root folder is set once at
 * construction; the methods pass it with a record's name to the record functions and hand back
 * their result unchanged, so errors are left to the caller to show.
 */
#include "module/recorder/model/RecordProjects.h"

#include "core/files/DataDiscTransfers.h"
#include "core/records/RecordFolder.h"
#include "module/recorder/model/RecordList.h"
#include "text/format/SettingsEnumTexts.h"

namespace recordlist {

RecordProjects::RecordProjects(k6200::DataDiscUser& disc, const std::wstring& folder)
    : ProjectManagerForDirectories(disc)
{
    rootFolder = folder;
}

void RecordProjects::fillList(k6200::ProjectList& list)
{
    for (const Entry& entry : listRecords(rootFolder)) {
        list.addItem(entry.name, 0, { noticesMarkText(entry.hasNotices) }, entry.time);
    }
}

int32_t RecordProjects::createProject(const std::wstring& name)
{
    return k6200::createRecord(rootFolder, name);
}

int32_t RecordProjects::copyProject(const std::wstring& name, const std::wstring& newName)
{
    // The new name goes before the source here, the reverse of this method's own parameters.
    return k6200::copyRecordSettings(rootFolder, newName, name);
}

int32_t RecordProjects::reworkProject(const std::wstring& name)
{
    return k6200::clearRecordData(rootFolder, name);
}

bool RecordProjects::isValidProject(const std::wstring& name)
{
    return k6200::recordHasData(rootFolder, name);
}

bool RecordProjects::copyToFlash(const std::vector<std::wstring>& names)
{
    // An empty selection gives false before the disc is asked for.
    return !names.empty() && k6200::exportToDataDisc(disc_, discFolder, rootFolder, names);
}

} // namespace recordlist
