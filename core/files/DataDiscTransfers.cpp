/*
 * Carries whole projects between a local folder and the module's folder on the data disc. Each
 * operation first asks the user interface for the disc root and stops when that is empty. Export
 * and import then settle the disc folder through one helper, build a job and hand it to
 * runTransfer; creating a project needs no job.
 */
#include "core/files/DataDiscTransfers.h"

#include "core/files/DirListing.h"
#include "core/files/DiscJobs.h"
#include "core/files/DiscNames.h"
#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/PathText.h"
#include "core/log/Log.h"
#include "core/stream/InterfaceError.h"

namespace k6200 {

namespace {

// The module's folder on the disc, made when missing; a failure is shown and gives an empty text.
std::wstring discModuleFolder(DataDiscUser& user, std::wstring_view disc, std::wstring_view moduleFolder)
{
    const std::wstring folder = pathJoin(disc, moduleFolder);
    if (pathExists(folder)) {
        return folder;
    }
    const int32_t code = makeDirectoryOnDisc(folder);
    if (code != InterfaceError::NoError) {
        user.showStorageError(code);
        return {};
    }
    return folder;
}

} // namespace

void createProjectOnDataDisc(DataDiscUser& user, std::wstring_view moduleFolder, std::wstring_view projectName)
{
    const std::wstring disc = user.waitForDataDisc();
    if (disc.empty()) {
        return;
    }
    const std::wstring module = pathJoin(disc, moduleFolder);
    const std::wstring project = pathJoin(module, projectName);
    // The project folder lies inside the module folder, so the order matters, and the marker is
    // placed only when both steps worked.
    if (ensureDirectory(module) && ensureDirectory(project)) {
        createFileIfMissing(project, names::exportMarker);
    }
}

bool exportToDataDisc(DataDiscUser& user, std::wstring_view moduleFolder, std::wstring_view sourceFolder,
    const std::vector<std::wstring>& names)
{
    const std::wstring disc = user.waitForDataDisc();
    if (disc.empty()) {
        return false;
    }
    const std::wstring target = discModuleFolder(user, disc, moduleFolder);
    if (target.empty()) {
        return false;
    }
    // The last argument turns on the file size check. When none of the names exists in the source,
    // the job gives Unknown and the export counts as failed.
    Copier copier(std::wstring(sourceFolder), target, names, true);
    return user.runTransfer(DiscTransfer::Export, copier) == InterfaceError::NoError;
}

void importFromDataDisc(DataDiscUser& user, std::wstring_view moduleFolder, std::wstring_view localFolder)
{
    const std::wstring disc = user.waitForDataDisc();
    Log& log = Log::instance();
    if (disc.empty()) {
        log.print(0, L"flash path empty");
        return;
    }
    const std::wstring source = discModuleFolder(user, disc, moduleFolder);
    if (source.empty()) {
        return;
    }
    std::vector<DirEntry> projects;
    // The result code is not needed: a failed listing leaves the list empty. Listing also deletes
    // sub-folders that still hold the in-progress marker.
    listValidFolders(projects, source, names::importMarker, L"*");
    for (const DirEntry& project : projects) {
        log.print(0, L"To import: %s", project.name);
    }
    // Importer::run gives Unknown for an empty list, so no job is started then.
    if (!projects.empty()) {
        Importer importer(source, std::wstring(localFolder), names::importMarker, std::move(projects));
        user.runTransfer(DiscTransfer::Import, importer);
    }
}

} // namespace k6200
