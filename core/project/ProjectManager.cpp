/*
 * Lists, renames, deletes and transfers the projects that are sub-folders of one root folder.
 * Operations that take a name have checkProjectAddress accept it before any file function sees it,
 * and the file functions do the rest.
 */
#include "core/project/ProjectManager.h"

#include <algorithm>

#include "core/files/DataDiscTransfers.h"
#include "core/files/DirListing.h"
#include "core/files/FileRemoval.h"
#include "core/files/PathText.h"
#include "core/project/Project.h"
#include "core/stream/InterfaceError.h"
#include "core/textfile/StringUtils.h"

namespace k6200 {

void ProjectManager::nameRow(ProjectList& list, const std::wstring& name)
{
    list.addItem(name, 0, {}, 0);
}

std::wstring ProjectManager::projectPath(const std::wstring& name) const
{
    return pathJoin(rootFolder, name);
}

void ProjectManagerForDirectories::listProjects(ProjectList& list)
{
    std::vector<DirEntry> folders;
    listValidFolders(folders, rootFolder, L"", L"*");
    std::vector<std::wstring> names;
    for (const DirEntry& folder : folders) {
        names.push_back(folder.name);
    }
    sortStringList(names);
    // nameRow is virtual, so a derived manager can fill its rows differently while the order stays
    // the same.
    for (const std::wstring& name : names) {
        nameRow(list, name);
    }
}

int32_t ProjectManagerForDirectories::renameProject(const std::wstring& name, const std::wstring& newName)
{
    // With two bad names the caller gets the code of the old one.
    if (const int32_t code = checkProjectAddress(rootFolder, name); code != InterfaceError::NoError) {
        return code;
    }
    if (const int32_t code = checkProjectAddress(rootFolder, newName); code != InterfaceError::NoError) {
        return code;
    }
    return renameProjectFolder(rootFolder, name, newName);
}

int32_t ProjectManagerForDirectories::deleteProject(const std::wstring& name)
{
    // The removal takes a whole folder tree, so this check is what keeps ".." from deleting the
    // root's parent.
    if (const int32_t code = checkProjectAddress(rootFolder, name); code != InterfaceError::NoError) {
        return code;
    }
    return removeDirectoryTree(projectPath(name), nullptr);
}

bool ProjectManagerForDirectories::copyToFlash(const std::vector<std::wstring>& names)
{
    // One refused name refuses the whole selection before anything is exported. any_of is false
    // for an empty list, hence the separate test.
    const bool refused = std::any_of(names.begin(), names.end(),
        [this](const std::wstring& name) { return checkProjectAddress(rootFolder, name) != InterfaceError::NoError; });
    if (names.empty() || refused) {
        return false;
    }
    return exportToDataDisc(disc_, moduleFolder, rootFolder, names);
}

void ProjectManagerForDirectories::setCurrent(const std::wstring& name)
{
    // The project is made on the data disc, so the name is checked against the module folder, not
    // the root. A refused name is passed over silently.
    if (checkProjectAddress(moduleFolder, name) == InterfaceError::NoError) {
        createProjectOnDataDisc(disc_, moduleFolder, name);
    }
}

void ProjectManagerForDirectories::importProjects()
{
    importFromDataDisc(disc_, moduleFolder, rootFolder);
}

} // namespace k6200
