/*
 * Moves a page between its project list and one open project; currentProject_ holds the open
 * project's name and is empty while the list is in charge. useManager has to be called before the
 * page is entered, because the manager and the list view are used from then on without a test.
 * Copying and renaming take one selected project, change it through the manager and open the list
 * again at the result. Closing is the point where a changed project is exported or noted as the
 * manager's current one.
 */
#include "module/common/page/ScreenModulProject.h"

#include <algorithm>

#include "core/files/FileCreation.h"
#include "core/files/PathText.h"
#include "core/log/Log.h"
#include "core/project/ProjectManager.h"
#include "core/settings/GlobalSettings.h"
#include "core/util/Printf.h"
#include "module/common/model/ProjectMenu.h"
#include "module/common/page/NameEntry.h"
#include "module/common/page/ProjectListView.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/windows/CSelectDialog.h"

namespace {

void showCodeMessage(int32_t code)
{
    std::wstring text;
    writeInterfaceErrorText(code, text);
    showMessage(text);
}

} // namespace

ScreenModulProject::ScreenModulProject(std::wstring startProject)
    : startProject_(std::move(startProject))
{
}

ScreenModulProject::~ScreenModulProject() = default;

void ScreenModulProject::useManager(k6200::ProjectManager& manager)
{
    // Only the address is kept, so the manager must outlive the page.
    manager_ = &manager;
    projects_ = std::make_unique<ProjectListView>(*this, projectListId, manager);
}

bool ScreenModulProject::openNamedProject(const std::wstring& name)
{
    Log::instance().print(0, L"project \"%s\" opening...", name);
    bool opened = false;
    {
        // The inner block ends the busy notice as soon as the opening is done, before the callers
        // build their page.
        BusyNotice notice(MessagesTexts.Loading);
        opened = openProject(name);
    }
    if (!opened) {
        Log::instance().print(0, L"project not opened");
        return false;
    }
    // Set only after success; a failed opening must not look like an open project to goBack and
    // closeCurrentProject.
    currentProject_ = name;
    Log::instance().print(0, L"project opened");
    return true;
}

void ScreenModulProject::onEnter()
{
    ScreenModul::onEnter();
    k6200::ensureDirectory(manager_->rootFolder);
    Log::instance().print(0, L"importing from flash...");
    manager_->importFromFlash();
    Log::instance().print(0, L"imported");
    setFocus();
    onProjectHook();
    // A start project that cannot be opened is no dead end: the page falls back to the list, just
    // as with an empty name.
    if (!startProject_.empty() && openNamedProject(startProject_)) {
        onProjectOpened();
        updateSoftKeys();
    } else {
        Log::instance().print(0, L"creating project list...");
        openProjectList();
        Log::instance().print(0, L"created");
        updateSoftKeys();
    }
    updateStatusBar();
}

void ScreenModulProject::onLeave()
{
    closeCurrentProject();
}

void ScreenModulProject::openProjectList()
{
    projects_->open();
}

void ScreenModulProject::fillMenu1(CDrwListBox& menu)
{
    projectmenu::ListState state;
    if (projects_->isOpen()) {
        state.hasProjects = projects_->hasItems();
        state.anyChecked = list()->hasCheckedItems();
        state.selection = projects_->selection();
    }
    for (const projectmenu::Item& item : projectmenu::items(*manager_, state)) {
        menu.addTextItem(item.text->str(), item.id, item.enabled);
    }
}

void ScreenModulProject::onMenu1Choice(int, int32_t id, const std::wstring&)
{
    // The choices act on the list's selection, so they are ignored while a project is open.
    if (!projects_->isOpen()) {
        return;
    }
    switch (id) {
    case projectmenu::Copy:
        copySelectedProject();
        break;
    case projectmenu::Rename:
        renameSelectedProject();
        break;
    case projectmenu::Delete:
        projects_->deleteSelection();
        break;
    case projectmenu::ClearData:
        projects_->clearSelection();
        break;
    case projectmenu::ExportData:
        manager_->exportProject(projects_->selection());
        break;
    case projectmenu::ExportProjectOld:
    case projectmenu::ExportProject:
        projects_->exportSelection();
        break;
    default:
        break;
    }
}

void ScreenModulProject::onListSelect(int action, int listId, int32_t itemId, int, const std::wstring&)
{
    if (listId != projectListId || (action != 1 && action != 4)) {
        return;
    }
    const std::wstring name = projects_->nameOf(itemId);
    // The list closes only after the project has opened; on a failure it stays for another choice.
    // An id without a row gives an empty name and does nothing.
    if (!name.empty() && openNamedProject(name)) {
        closeLists();
        onProjectOpened();
    }
}

void ScreenModulProject::copySelectedProject()
{
    const std::vector<std::wstring> names = projects_->selection();
    if (names.size() != 1) {
        return;
    }
    // A reference into names, which the callback captures by reference as well, so names has to
    // live until runNameEntry returns.
    const std::wstring& source = names.front();
    const std::wstring proposal = k6200::uniqueNumberedName(manager_->rootFolder, k6200::makeCopyName(source));
    runNameEntry(proposal, [&](const std::wstring& name, std::wstring&) {
        const int32_t code = manager_->copyProject(source, name);
        if (code != 0) {
            showCodeMessage(code);
            return false;
        }
        // Reached only when the copy succeeded, so the manager's current project never becomes a
        // name whose copying failed.
        manager_->setCurrent(name);
        projects_->reopenAt(name);
        return true;
    });
}

void ScreenModulProject::renameSelectedProject()
{
    const std::vector<std::wstring> names = projects_->selection();
    if (names.size() != 1) {
        return;
    }
    const std::wstring& old = names.front();
    runNameEntry(old, [&](const std::wstring& name, std::wstring&) {
        // An unchanged name is accepted at once, without renaming a project to itself.
        if (name == old) {
            return true;
        }
        const int32_t code = manager_->renameProject(old, name);
        if (code != 0) {
            showCodeMessage(code);
            return false;
        }
        // The disc shows its own failure.
        if (!screenDataDisc().renameOnDataDisc(manager_->moduleFolder, old, name) && renameFollowsDisc()) {
            // The local project was renamed first. If the disc then fails and the page wants both
            // alike, the local name is turned back: after a failed change from A to B both are A
            // again. If renameFollowsDisc() is false, the local project stays B and the list opens
            // at it.
            manager_->renameProject(name, old);
            return false;
        }
        projects_->reopenAt(name);
        return true;
    });
}

void ScreenModulProject::closeCurrentProject()
{
    closePopups();
    if (!currentProject_.empty()) {
        Log::instance().print(0, L"project \"%s\" closing...", currentProject_);
        // closeProject runs before isProjectModified is asked, so a page must still be able to
        // answer after its project is closed.
        closeProject();
        if (isProjectModified()) {
            if (GlobalSettings::live().exportQuestion) {
                askExportOnClose(currentProject_);
            } else {
                manager_->setCurrent(currentProject_);
            }
        }
        Log::instance().print(0, L"project closed");
    }
    // Cleared last, because the code above still needs the name and askExportOnClose holds it by
    // reference while its question is open.
    currentProject_.clear();
}

void ScreenModulProject::askExportOnClose(const std::wstring& name)
{
    // No only notes the project as current. Yes exports it and notes it too if the manager offers
    // an export, and otherwise copies it to the flash without setting it current here.
    if (!askYesNo(printfText(std::wstring_view(MessagesTexts.LoadToQtxQuestion.str()), name))) {
        manager_->setCurrent(name);
    } else if (manager_->offersExport()) {
        manager_->exportProject({ name });
        manager_->setCurrent(name);
    } else {
        manager_->copyToFlash({ name });
    }
}

bool ScreenModulProject::goBack()
{
    // Back has two levels: with a project open it returns to the list and uses up the key, and
    // from the list the base class decides.
    if (currentProject_.empty()) {
        return ScreenModul::goBack();
    }
    closeAndListProjects();
    return true;
}

void ScreenModulProject::closeAndListProjects()
{
    if (currentProject_.empty()) {
        return;
    }
    // A copy, since closeCurrentProject clears the member and the list still needs the name to
    // select its row.
    const std::wstring closed = currentProject_;
    closeCurrentProject();
    projects_->reopenAt(closed);
}
