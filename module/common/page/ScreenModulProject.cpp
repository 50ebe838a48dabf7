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
#include "text/format/InterfaceErrorText.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/windows/CSelectDialog.h"

namespace {

// The manager's rows as rows of the page's list.
class SelectListRows : public k6200::ProjectList {
public:
    explicit SelectListRows(CSelectDialog& list)
        : list_(list)
    {
    }
    void addItem(
        const std::wstring& label, int32_t identifier, const std::vector<std::wstring>& values, int64_t timeStamp) override
    {
        list_.addItem(label, identifier, values.empty() ? std::wstring() : values.front(), true, 0, timeStamp);
        if (timeStamp != 0) {
            list_.flags.timed = true;
        }
    }

private:
    CSelectDialog& list_;
};

// The question about one name or several: "%s %s?" with the verb, or the count format.
std::wstring itemsQuestion(const std::vector<std::wstring>& names, const std::wstring& verb, const std::wstring& countFormat)
{
    if (names.size() == 1) {
        return printfText(std::wstring_view(L"%s %s?"), verb, names.front());
    }
    return printfText(std::wstring_view(countFormat), static_cast<int>(names.size()));
}

bool askYesNo(const std::wstring& question)
{
    CMsgDlg box(question, answer::Yes | answer::No);
    return box.runModal() == static_cast<int>(answer::Yes);
}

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

bool ScreenModulProject::openNamedProject(const std::wstring& name)
{
    Log::instance().print(0, L"project \"%s\" opening...", name);
    bool opened = false;
    {
        BusyNotice notice(MessagesTexts.Loading);
        opened = openProject(name);
    }
    if (!opened) {
        Log::instance().print(0, L"project not opened");
        return false;
    }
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
    BusyNotice notice(MessagesTexts.Loading);
    if (!openList(projectListId)) {
        return;
    }
    CSelectDialog& shown = *list();
    if (manager_->listTitle != nullptr) {
        shown.title = *manager_->listTitle;
    }
    shown.setMultiCheck(true);
    shown.flags.multiCheckCapable = true;
    shown.flags.pageKeys = true;
    shown.flags.find = true;
    // Esc only cancels the ticks.
    shown.flags.escAllowed = false;
    shown.enterText = &ButtonsTexts.Ok;
    SelectListRows rows(shown);
    manager_->fillList(rows);
    shown.flags.enterAllowed = !shown.isEmptyState();
    showList();
}

bool ScreenModulProject::projectListOpen() const
{
    return list() != nullptr && list()->id() == projectListId;
}

std::vector<std::wstring> ScreenModulProject::selection(int& first) const
{
    first = -1;
    return projectListOpen() ? list()->collectCheckedTexts(first) : std::vector<std::wstring>();
}

void ScreenModulProject::fillMenu1(CDrwListBox& menu)
{
    projectmenu::ListState state;
    if (projectListOpen()) {
        state.hasProjects = !list()->isEmptyState();
        state.anyChecked = list()->hasCheckedItems();
        int first = -1;
        state.selection = list()->collectCheckedTexts(first);
    }
    for (const projectmenu::Item& item : projectmenu::items(*manager_, state)) {
        menu.addTextItem(item.text->str(), item.id, item.enabled);
    }
}

void ScreenModulProject::onMenu1Choice(int, int32_t id, const std::wstring&)
{
    if (!projectListOpen()) {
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
        deleteCheckedProjects();
        break;
    case projectmenu::ClearData:
        clearCheckedProjects();
        break;
    case projectmenu::ExportData:
        exportCheckedData();
        break;
    case projectmenu::ExportProjectOld:
    case projectmenu::ExportProject:
        exportCheckedProjects();
        break;
    default:
        break;
    }
}

void ScreenModulProject::onListSelect(int action, int listId, int32_t, int, const std::wstring& text)
{
    if (listId != projectListId || (action != 1 && action != 4)) {
        return;
    }
    if (openNamedProject(text)) {
        closeLists();
        onProjectOpened();
    }
}

void ScreenModulProject::reopenListSelecting(const std::wstring& name)
{
    openProjectList();
    if (list() != nullptr) {
        list()->selectByText(name);
    }
}

void ScreenModulProject::reopenListSelecting(int index, bool wrap)
{
    openProjectList();
    CSelectDialog* shown = list();
    if (shown == nullptr || shown->isEmptyState()) {
        return;
    }
    shown->select(wrap ? index : std::min(index, shown->count() - 1));
}

void ScreenModulProject::copySelectedProject()
{
    int first = -1;
    const std::vector<std::wstring> names = selection(first);
    if (names.size() != 1) {
        return;
    }
    const std::wstring& source = names.front();
    const std::wstring proposal = k6200::uniqueNumberedName(manager_->rootFolder, k6200::makeCopyName(source));
    runNameEntry(proposal, [&](const std::wstring& name, std::wstring&) {
        const int32_t code = manager_->copyProject(source, name);
        if (code != 0) {
            showCodeMessage(code);
            return false;
        }
        manager_->setCurrent(name);
        reopenListSelecting(name);
        return true;
    });
}

void ScreenModulProject::renameSelectedProject()
{
    int first = -1;
    const std::vector<std::wstring> names = selection(first);
    if (names.size() != 1) {
        return;
    }
    const std::wstring& old = names.front();
    runNameEntry(old, [&](const std::wstring& name, std::wstring&) {
        const int32_t code = manager_->renameProject(old, name);
        if (code != 0) {
            showCodeMessage(code);
            return false;
        }
        screenDataDisc().renameOnDataDisc(manager_->moduleFolder, old, name);
        reopenListSelecting(name);
        return true;
    });
}

void ScreenModulProject::deleteCheckedProjects()
{
    int first = -1;
    const std::vector<std::wstring> names = selection(first);
    if (names.empty() || !askYesNo(itemsQuestion(names, MessagesTexts.Delete, MessagesTexts.DeleteItems))) {
        return;
    }
    screenDataDisc().deleteWithProgress(manager_->moduleFolder, manager_->rootFolder, names);
    reopenListSelecting(first, false);
}

void ScreenModulProject::clearCheckedProjects()
{
    int first = -1;
    const std::vector<std::wstring> names = selection(first);
    if (names.empty() || !askYesNo(itemsQuestion(names, MessagesTexts.Clear, MessagesTexts.ClearItems))) {
        return;
    }
    int32_t failure = 0;
    {
        BusyNotice notice(MessagesTexts.Clearing);
        for (const std::wstring& name : names) {
            failure = manager_->reworkProject(name);
            if (failure != 0) {
                break;
            }
            manager_->setCurrent(name);
        }
    }
    if (failure != 0) {
        showMessage(MessagesTexts.CannotClearItem, interfaceErrorText(failure));
    }
    reopenListSelecting(first, true);
}

void ScreenModulProject::exportCheckedData()
{
    int first = -1;
    manager_->exportProject(selection(first));
}

void ScreenModulProject::exportCheckedProjects()
{
    int first = -1;
    manager_->copyToFlash(selection(first));
}

void ScreenModulProject::closeCurrentProject()
{
    closePopups();
    if (!currentProject_.empty()) {
        Log::instance().print(0, L"project \"%s\" closing...", currentProject_);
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
    currentProject_.clear();
}

void ScreenModulProject::askExportOnClose(const std::wstring& name)
{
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
    const std::wstring closed = currentProject_;
    closeCurrentProject();
    reopenListSelecting(closed);
}
