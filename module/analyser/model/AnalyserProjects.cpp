/*
 * Lists, creates, copies and clears the project folders below rootFolder for one module of the
 * analyser page. The flags taken from the mode at construction decide which extras a list line
 * carries. Most work is handed to the project folder functions, whose result codes are returned to
 * the caller unchanged; only the copy is put together here, from its checks to its final placing.
 */
#include "module/analyser/model/AnalyserProjects.h"

#include "core/files/DirListing.h"
#include "core/files/FileCopy.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/files/FreshEntry.h"
#include "core/files/PathText.h"
#include "core/project/Project.h"
#include "core/project/ProjectCreation.h"
#include "core/project/ProjectFolder.h"
#include "core/stream/InterfaceError.h"
#include "core/textfile/StringUtils.h"
#include "core/util/CodePageText.h"
#include "core/util/FileModifiedTime.h"
#include "core/util/FileTime.h"
#include "module/analyser/model/AnalyserMode.h"
#include "module/analyser/model/RouteCheckMark.h"
#include "platform/FsPath.h"
#include "text/format/SettingsEnumTexts.h"
#include "text/sections/MenuAnalyzerTexts.h"

namespace k6200 {

namespace {

// The numbers in the text names run against the node kinds: kind 0 takes Level2Shortcut and kind 1
// Level1Shortcut. A kind above 2 adds nothing to the list line.
std::wstring levelShortcut(uint32_t kind)
{
    switch (kind) {
    case 0:
        return MenuAnalyzerTexts.Level2Shortcut.str();
    case 1:
        return MenuAnalyzerTexts.Level1Shortcut.str();
    case 2:
        return MenuAnalyzerTexts.SetShortcut.str();
    default:
        return {};
    }
}

} // namespace

// The two flags are copied, so a later change to the mode does not reach the list.
AnalyserProjects::AnalyserProjects(DataDiscUser& disc, const AnalyserMode& mode)
    : ProjectManagerForDirectories(disc)
    , showsLevels_(mode.analyser)
    , route_(mode.route)
{
    moduleFolder = mode.folderName;
}

void AnalyserProjects::fillList(ProjectList& list)
{
    std::vector<DirEntry> entries;
    listValidFolders(entries, rootFolder, {}, L"*");
    std::vector<std::wstring> names;
    for (const DirEntry& entry : entries) {
        // No outcome is looked at: a marker that cannot be deleted does not keep its project off
        // the list.
        deleteFile(pathJoin(projectPath(entry.name), L"script.qtx"), nullptr);
        names.push_back(entry.name);
    }
    sortStringList(names);
    for (const std::wstring& name : names) {
        // Mark and shortcut share one column, so the shortcut is appended to the mark's text
        // instead of being added as a second value.
        std::wstring value = noticesMarkText(firstNodeHasNotices(rootFolder, name));
        if (showsLevels_) {
            value += levelShortcut(readFirstNodeKind(rootFolder, name));
        }
        const FILETIME written = fileModifiedTime(platform::fsPath(scriptFilePath(rootFolder, name)));
        list.addItem(name, 0, { value }, fileTimeTicks(written));
        if (route_) {
            // Fresh for each project, so that a failed load cannot show the state of the project
            // before it.
            ProjectInfo info;
            loadProjectInfo(rootFolder, name, info);
            // Applies to the item added last, so it has to follow addItem within the same pass.
            list.markLastItem(routeCheckGlyph(info.measuredState));
        }
    }
}

int32_t AnalyserProjects::createProject(const std::wstring& name)
{
    // Works on a copy: newProjectNode is a template and keeps its own name for the next project.
    TreeNode first = newProjectNode;
    const auto narrow = toCodePageString(name);
    first.setName(narrow.text, narrow.codePage);
    return createAnalyserProject(rootFolder, name, first);
}

int32_t AnalyserProjects::copyProject(const std::wstring& name, const std::wstring& newName)
{
    // Both names are checked before a path is built from either; the code of the first bad one is
    // returned, the source's before the target's.
    for (const std::wstring* address : { &name, &newName }) {
        if (const int32_t code = checkProjectAddress(rootFolder, *address); code != InterfaceError::NoError) {
            return code;
        }
    }
    const std::wstring target = projectPath(newName);
    // Comes before the space check, so a taken name is reported as such even on a full disc.
    if (pathExists(target)) {
        return InterfaceError::ItemExists;
    }
    // As the other copies and the exports: a disc without room for the copy says so before it starts.
    if (!hasSpaceFor(projectPath(name), rootFolder)) {
        return InterfaceError::NoSpace;
    }
    // Built beside the list, so that a copy failing part way leaves nothing behind.
    FreshEntry copy(target);
    if (const int32_t code = copy.makeFolder(); code != InterfaceError::NoError) {
        return code;
    }
    if (const int32_t code = copyDirectoryTree(projectPath(name), copy.path(), nullptr, nullptr);
        code != InterfaceError::NoError) {
        return code;
    }
    // The copy takes its place under the new name only here, after the whole tree was copied; the
    // returns above never reach this step.
    return copy.addNew();
}

int32_t AnalyserProjects::reworkProject(const std::wstring& name)
{
    return resetProjectData(rootFolder, name);
}

bool AnalyserProjects::isValidProject(const std::wstring& name)
{
    return projectFolderHasData(rootFolder, name);
}

int32_t AnalyserProjects::clearChecks(const std::wstring& name)
{
    const int32_t code = resetProjectMeasuredStates(rootFolder, name);
    if (code == InterfaceError::NoError) {
        setCurrent(name);
    }
    return code;
}

int AnalyserProjects::firstLevel(const std::wstring& name) const
{
    return static_cast<int>(readFirstNodeKind(rootFolder, name));
}

} // namespace k6200
