/*
 * Derives the folders of a project from its root and name, and checks and renames project names.
 * The path getters join whatever root and name hold without a check, so callers run
 * checkProjectAddress before they use the disc.
 */
#include "core/project/Project.h"

#include "core/files/FileRemoval.h"
#include "core/files/PathText.h"
#include "core/stream/InterfaceError.h"

namespace k6200 {

std::wstring Project::getPath() const
{
    return pathJoin(root, name);
}

std::wstring Project::getScriptPath() const
{
    return pathJoin(getPath(), L"script");
}

std::wstring Project::getDataFolder() const
{
    return pathJoin(getPath(), L"data");
}

std::wstring Project::getRecordsFolder() const
{
    return pathJoin(getPath(), L"records");
}

std::wstring Project::getRefFolder() const
{
    return pathJoin(getPath(), L"ref");
}

std::wstring Project::getNoticesFolder() const
{
    return pathJoin(getPath(), L"notices");
}

bool isSafeProjectName(std::wstring_view name)
{
    // A name of "." would make the root itself the project folder.
    return isSafeNameInPath(name) && name != L".";
}

int32_t checkProjectAddress(std::wstring_view root, std::wstring_view name)
{
    // Missing parts are tested first, so an empty name gives FileNotSpecified and not InvalidName.
    if (root.empty() || name.empty()) {
        return InterfaceError::FileNotSpecified;
    }
    return isSafeProjectName(name) ? InterfaceError::NoError : InterfaceError::InvalidName;
}

std::wstring scriptFilePath(std::wstring_view root, std::wstring_view name)
{
    // Gives the same path as getScriptPath, for a project that is not held as an object.
    return pathJoin(pathJoin(root, name), L"script");
}

int32_t renameProjectFolder(std::wstring_view root, std::wstring_view oldName, std::wstring_view newName)
{
    // A name already on disc may be blank; a new one shows as a row nobody can tell apart.
    if (!isSafeProjectName(oldName) || !isSafeProjectName(newName) || isBlankName(newName)) {
        return InterfaceError::InvalidName;
    }
    // Only the folder moves: a Project object that holds the old name keeps it.
    return movePathNoReplace(pathJoin(root, oldName), pathJoin(root, newName));
}

} // namespace k6200
