/*
 * Carries out the project list's operations on balancer projects, which are files in one root
 * folder. An operation on a named project first checks that name with checkProjectAddress and
 * stops on a refusal, before any file is touched. Most of the work is then left to core functions,
 * whose InterfaceError codes go back to the caller unchanged; the validity check and the export
 * answer with a bool instead.
 */
#include "module/balancer/model/BalancerProjects.h"

#include <algorithm>

#include "core/balancer/ProjectBalancer.h"
#include "core/files/DataDiscTransfers.h"
#include "core/files/DirListing.h"
#include "core/files/FileRemoval.h"
#include "core/project/Project.h"
#include "core/settings/GlobalSettings.h"
#include "core/stream/InterfaceError.h"
#include "core/util/FileModifiedTime.h"
#include "platform/FsPath.h"

namespace k6200 {

BalancerProjects::BalancerProjects(DataDiscUser& disc)
    : disc_(disc)
{
    // copyToFlash hands this folder to the export.
    moduleFolder = discFolder;
}

void BalancerProjects::fillList(ProjectList& list)
{
    std::vector<DirEntry> files;
    listCleanFiles(files, rootFolder, L"*");
    // Sorted by name, so the list does not depend on the order in which the folder is read.
    sortEntriesByName(files);
    for (const DirEntry& file : files) {
        list.addItem(file.name, 0, {}, fileTimeTicks(fileModifiedTime(platform::fsPath(projectPath(file.name)))));
    }
}

int32_t BalancerProjects::createProject(const std::wstring& name)
{
    if (const int32_t code = checkProjectAddress(rootFolder, name); code != InterfaceError::NoError) {
        return code;
    }
    BalancerSettings settings;
    // The units are chosen once, from the live setting at creation: inches per second and ounces
    // for type 1, otherwise the defaults of BalancerSettings.
    if (GlobalSettings::live().unitsType == 1) {
        settings.vibrationUnit = Unit(UnitInchPerSecond);
        settings.massUnit = Unit(UnitOunce);
    }
    return createBalancerProject(rootFolder, name, settings);
}

int32_t BalancerProjects::copyProject(const std::wstring& name, const std::wstring& newName)
{
    if (const int32_t code = checkProjectAddress(rootFolder, name); code != InterfaceError::NoError) {
        return code;
    }
    if (const int32_t code = checkProjectAddress(rootFolder, newName); code != InterfaceError::NoError) {
        return code;
    }
    // The new name goes before the existing one here, the reverse of this method's own parameters
    // and of the rename call below.
    return copyBalancerProject(rootFolder, newName, name);
}

int32_t BalancerProjects::renameProject(const std::wstring& name, const std::wstring& newName)
{
    if (const int32_t code = checkProjectAddress(rootFolder, name); code != InterfaceError::NoError) {
        return code;
    }
    return renameProjectFolder(rootFolder, name, newName);
}

int32_t BalancerProjects::deleteProject(const std::wstring& name)
{
    if (const int32_t code = checkProjectAddress(rootFolder, name); code != InterfaceError::NoError) {
        return code;
    }
    // A project is a single file, so removing that file removes the project.
    return deleteFile(projectPath(name), nullptr);
}

int32_t BalancerProjects::reworkProject(const std::wstring& name)
{
    if (const int32_t code = checkProjectAddress(rootFolder, name); code != InterfaceError::NoError) {
        return code;
    }
    return resetBalancerProject(rootFolder, name);
}

bool BalancerProjects::isValidProject(const std::wstring& name)
{
    // The address check comes first, so a refused name is never used to look for data.
    return checkProjectAddress(rootFolder, name) == InterfaceError::NoError && balancerProjectHasData(rootFolder, name);
}

bool BalancerProjects::copyToFlash(const std::vector<std::wstring>& names)
{
    // One refused name rejects the whole selection before anything is exported. An empty selection
    // needs its own test below, because any_of gives false for it.
    const bool refused = std::any_of(names.begin(), names.end(),
        [this](const std::wstring& name) { return checkProjectAddress(rootFolder, name) != InterfaceError::NoError; });
    if (names.empty() || refused) {
        return false;
    }
    return exportToDataDisc(disc_, moduleFolder, rootFolder, names);
}

} // namespace k6200
