// The analyser page's lists, projects, tree items and stored results.

#include <QThread>

#include <algorithm>
#include <limits>

#include "core/buffer/DataBuffer.h"
#include "device/engine/MeasEngine.h"
#include "core/files/DataDiscTransfers.h"
#include "core/files/DirListing.h"
#include "core/files/FileCopy.h"
#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/measure/ChannelNumberText.h"
#include "core/util/FileModifiedTime.h"
#include "core/util/FileTime.h"
#include "core/files/PathText.h"
#include "core/log/Log.h"
#include "core/project/Project.h"
#include "core/project/ProjectCreation.h"
#include "core/project/ProjectFolder.h"
#include "core/settings/GlobalSettings.h"
#include "core/textfile/StringUtils.h"
#include "core/util/Printf.h"
#include "platform/FsPath.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "module/analyser/model/AnalyserMenus.h"
#include "module/analyser/model/TrendEntryText.h"
#include "module/analyser/page/ScreenModulAnalyser.h"
#include "text/format/DateText.h"
#include "text/format/InterfaceErrorText.h"
#include "text/format/SettingsEnumTexts.h"
#include "text/format/TreeNodeNameText.h"
#include "core/util/CodePageText.h"
#include "text/sections/AnalyzerTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/MenuAnalyzerTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/windows/CSelectDialog.h"

namespace {

constexpr int maxNameLength = 49;
// Folder names: the file name characters and the dot.
const std::wstring folderForbidden = std::wstring(CTextEditDlg::fileNameForbidden) + L".";

bool askYes(const std::wstring& text)
{
    return CMsgDlg(text, answer::YesNo).runModal() == static_cast<int>(answer::Yes);
}

// "%s %s?" of the verb and the name, or the count question with several names.
bool askForItems(const LocalizedText& verb, const LocalizedText& countQuestion, size_t count, const std::wstring& name)
{
    if (count > 1) {
        return askYes(printfText(std::wstring_view(countQuestion.str()), static_cast<int>(count)));
    }
    return askYes(printfText(std::wstring_view(L"%s %s?"), verb.str(), name));
}

// A short pause under a notice, so the user sees what the page is doing.
void pauseUnder(const LocalizedText& notice)
{
    const BusyNotice busy(notice);
    QThread::msleep(500);
}

} // namespace

// ---- lists

bool ScreenModulAnalyser::treeListHasItems() const
{
    return list() != nullptr && list()->id() == TreeList && !list()->isEmptyState();
}

bool ScreenModulAnalyser::placeListHasItems() const
{
    return treeListHasItems() && currentLevel() == 2;
}

int ScreenModulAnalyser::currentLevel() const
{
    const k6200::TreeNode* node = controller_.currentNode();
    return node != nullptr ? static_cast<int>(node->kind()) : 0;
}

void ScreenModulAnalyser::fillProjectList()
{
    onLeave();
    const BusyNotice loading(MessagesTexts.Loading);
    if (!openList(ProjectList)) {
        return;
    }
    CSelectDialog& projects = *list();
    projects.title = mode_.listTitle->str();
    projects.flags.multiCheckCapable = true;
    projects.setMultiCheck(true);
    projects.flags.find = true;
    projects.flags.pageKeys = true;
    projects.flags.rightAllowed = false;
    projects.flags.enterAllowed = true;
    projects.enterText = &ButtonsTexts.Ok;
    projects.flags.escAllowed = false;
    projects.flags.timed = true;

    std::vector<k6200::DirEntry> entries;
    k6200::listValidFolders(entries, localFolder_, {}, L"*");
    std::vector<std::wstring> names;
    for (const k6200::DirEntry& entry : entries) {
        k6200::deleteFile(k6200::pathJoin(k6200::pathJoin(localFolder_, entry.name), L"script.qtx"), nullptr);
        names.push_back(entry.name);
    }
    sortStringList(names);
    projectNames_ = names;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::wstring& name = names[i];
        std::wstring value;
        if (mode_.analyser) {
            switch (k6200::readFirstNodeKind(localFolder_, name)) {
            case 0:
                value = MenuAnalyzerTexts.Level2Shortcut.str();
                break;
            case 1:
                value = MenuAnalyzerTexts.Level1Shortcut.str();
                break;
            case 2:
                value = MenuAnalyzerTexts.SetShortcut.str();
                break;
            default:
                break;
            }
        }
        value = noticesMarkText(k6200::firstNodeHasNotices(localFolder_, name)) + value;
        const FILETIME written = fileModifiedTime(platform::fsPath(k6200::scriptFilePath(localFolder_, name)));
        projects.addItem(name, static_cast<int32_t>(i), value, true, 0, fileTimeTicks(written));
    }
    showList();
}

void ScreenModulAnalyser::fillTreeList()
{
    closePopups();
    closeGraphSet();
    const k6200::TreeNode* current = controller_.currentNode();
    if (current == nullptr || current->kind() == k6200::NodeMeasurement || !openList(TreeList)) {
        return;
    }
    CSelectDialog& items = *list();
    items.flags.multiCheckCapable = true;
    items.setMultiCheck(true);
    items.flags.find = true;
    items.flags.pageKeys = true;
    items.flags.enterAllowed = true;
    items.enterText = &ButtonsTexts.Ok;
    switch (current->kind()) {
    case k6200::NodeRoot:
        items.title = (mode_.route ? AnalyzerTexts.MachineList : AnalyzerTexts.Level1List).str();
        items.flags.rightAllowed = true;
        break;
    case k6200::NodeMachine:
        items.title = (mode_.route ? AnalyzerTexts.PointList : AnalyzerTexts.SetList).str();
        items.flags.rightAllowed = mode_.route;
        items.enterText = mode_.route ? &ButtonsTexts.Start : &ButtonsTexts.Ok;
        break;
    default:
        items.title = AnalyzerTexts.MeasList.str();
        items.flags.rightAllowed = false;
        items.enterText = mode_.route ? &ButtonsTexts.Start : &ButtonsTexts.Ok;
        break;
    }
    items.flags.escAllowed = true;
    items.escText = controller_.isAtTop() ? &MenuTexts.CloseProject : &ButtonsTexts.Back;

    std::vector<k6200::TreeNode*> children;
    std::vector<uint8_t> checks;
    controller_.childNodes(children, checks);
    const std::wstring notices = k6200::noticesFolderPath(localFolder_, controller_.projectNameText());
    for (const k6200::TreeNode* child : children) {
        std::wstring label = treeNodeNameText(child);
        std::wstring value = noticesMarkText(k6200::noticesFileExists(notices, child->id));
        if (child->kind() == k6200::NodeMeasPlace) {
            std::vector<k6200::TreeNode*> measurements;
            std::vector<uint8_t> flags;
            controller_.getChildNodes(child->id, measurements, flags);
            std::vector<uint8_t> used;
            for (const k6200::TreeNode* measurement : measurements) {
                if (const k6200::MeasurementRecord* record = measurement->content.measurement()) {
                    record->params.getUsedChannels(used);
                }
            }
            std::sort(used.begin(), used.end());
            used.erase(std::unique(used.begin(), used.end()), used.end());
            if (!used.empty()) {
                value += printfText(std::wstring_view(L"%dch"), static_cast<int>(used.size()));
            }
        } else if (const k6200::MeasurementRecord* record = child->content.measurement()) {
            if (record->params.isVibrationType() && record->params.getChannelCount() == 1
                && record->params.getChannel1() != nullptr) {
                std::wstring number;
                writeChannelNumberText(number, record->params.getChannel1(), 0);
                label = number + L"." + label;
            }
        }
        items.addItem(label, static_cast<int32_t>(child->id), value);
    }
    showList();
}

void ScreenModulAnalyser::selectListItemById(uint32_t id)
{
    if (list() != nullptr) {
        list()->selectById(static_cast<int32_t>(id));
    }
}

void ScreenModulAnalyser::fillProjectListAt(int index)
{
    fillProjectList();
    selectClamped(index);
}

void ScreenModulAnalyser::fillTreeListAt(int index)
{
    fillTreeList();
    selectClamped(index);
}

void ScreenModulAnalyser::selectClamped(int index)
{
    if (list() != nullptr && list()->count() > 0) {
        list()->select(std::clamp(index, 0, list()->count() - 1));
    }
}

void ScreenModulAnalyser::enterChildLevel(uint32_t id)
{
    closeGraphSet();
    controller_.enterChild(id);
}

void ScreenModulAnalyser::goUpLevel()
{
    closeGraphSet();
    controller_.goToParent();
}

bool ScreenModulAnalyser::openSet(uint32_t id)
{
    routeCheckDone_ = false;
    closeGraphSet();
    return controller_.openSet(id);
}

bool ScreenModulAnalyser::openSetAtMeasurement(uint32_t setId, uint32_t measurementId)
{
    routeCheckDone_ = false;
    closeGraphSet();
    return controller_.openSetAtMeasurement(setId, measurementId);
}

void ScreenModulAnalyser::openTrendList()
{
    if (!controller_.hasProject() || !openSubList(TrendList)) {
        return;
    }
    CSelectDialog& entries = *subList();
    entries.title = AnalyzerTexts.TrendList.str();
    entries.flags.multiCheckCapable = true;
    entries.setMultiCheck(true);
    entries.enterText = &ButtonsTexts.Ok;
    entries.escText = &ButtonsTexts.Cancel;
    const std::wstring open = controller_.trendEntryName();
    int selected = -1;
    const std::vector<std::wstring>& names = controller_.trendNames();
    for (size_t i = 0; i < names.size(); ++i) {
        std::wstring text;
        if (!k6200::trendEntryText(names[i], text)) {
            continue;
        }
        const int row = entries.addItem(text, static_cast<int32_t>(i));
        if (names[i] == open) {
            selected = row;
        }
    }
    showList();
    entries.select(selected >= 0 ? selected : entries.count() - 1);
}

void ScreenModulAnalyser::onListSelect(int action, int kind, int32_t id, int, const std::wstring&)
{
    if (kind == ProjectList) {
        onProjectListChoice(action, id);
    } else if (kind == TreeList) {
        onTreeListChoice(action, id);
    }
}

void ScreenModulAnalyser::onProjectListChoice(int action, int32_t id)
{
    if (id < 0 || static_cast<size_t>(id) >= projectNames_.size()) {
        return;
    }
    if ((action == 1 || action == 4) && openProject(projectNames_[static_cast<size_t>(id)])) {
        closeLists();
        onProjectOpened();
    }
}

void ScreenModulAnalyser::onTreeListChoice(int action, int32_t id)
{
    if (isMeasuring()) {
        if (action == 2) {
            stopMeasurement();
        } else if (action == 1 && !closeRunWindows()) {
            runEngine()->triggerNow();
        }
        return;
    }
    const k6200::TreeNode* current = controller_.currentNode();
    if (!controller_.hasProject() || current == nullptr || current->kind() == k6200::NodeMeasurement) {
        closeLists();
        return;
    }
    const int level = currentLevel();
    const uint32_t item = static_cast<uint32_t>(id);
    if (action == 1 || action == 4) {
        const bool opensSet = action == 1 ? level >= 1 : (mode_.route ? level == 2 : level == 1) || level == 2;
        if (!opensSet) {
            enterChildLevel(item);
            fillTreeList();
            return;
        }
        const bool opened = level == 2 ? openSetAtMeasurement(current->id, item) : openSet(item);
        if (!opened) {
            return;
        }
        if (action == 1) {
            startFromList();
        } else {
            closeLists();
            showActualGraphs();
        }
        return;
    }
    if (action == 2 || action == 3) {
        if (controller_.isAtTop()) {
            closeProjectToList();
            return;
        }
        const uint32_t former = current->id;
        goUpLevel();
        fillTreeList();
        selectListItemById(former);
    }
}

void ScreenModulAnalyser::onSubListSelect(int action, int kind, int32_t id, int index, const std::wstring& text)
{
    if (kind == BasicKindList) {
        closeSubList();
        if (action == 1 || action == 4) {
            newBasicMeasurement(id);
        }
        return;
    }
    if (kind != TrendList) {
        // The lists every page shares: signal sources, profiles.
        Screen::onSubListSelect(action, kind, id, index, text);
        return;
    }
    closeSubList();
    if (action == 1 || action == 4) {
        openTrendEntry(static_cast<size_t>(id));
    }
    controller_.clearTrendList();
}

// ---- projects

bool ScreenModulAnalyser::openProject(const std::wstring& name)
{
    const BusyNotice loading(MessagesTexts.Loading);
    int32_t code = 0;
    std::vector<std::wstring> errors;
    if (controller_.openProject(localFolder_.c_str(), name.c_str(), code, errors)) {
        Log::instance().print(0, L"project \"%s\" opened", name);
        return true;
    }
    showMessageLines(MessagesTexts.CannotOpen, errors);
    return false;
}

void ScreenModulAnalyser::onProjectOpened()
{
    if (mode_.asksToSave()) {
        askSaveData();
    }
    deleteGraphs();
    closePopups();
    if (controller_.isStructured()) {
        fillTreeList();
        return;
    }
    const k6200::TreeNode* current = controller_.currentNode();
    if (openSet(current != nullptr ? current->id : 0)) {
        showActualGraphs();
    }
}

void ScreenModulAnalyser::closeProject(bool askExport)
{
    closePopups();
    if (mode_.asksToSave()) {
        askSaveData();
    }
    deleteGraphs();
    if (!controller_.hasProject()) {
        return;
    }
    const std::wstring name = controller_.projectNameText();
    controller_.closeProject();
    if (controller_.isModified()) {
        if (askExport) {
            askExportToDisc(name);
        } else {
            createProjectOnDisc(name);
        }
    }
}

void ScreenModulAnalyser::closeProjectToList()
{
    const std::wstring name = controller_.projectNameText();
    closeProject(GlobalSettings::live().exportQuestion);
    fillProjectList();
    selectProject(name);
}

void ScreenModulAnalyser::createProjectOnDisc(const std::wstring& name)
{
    k6200::createProjectOnDataDisc(screenDataDisc(), mode_.folderName, name);
}

void ScreenModulAnalyser::askExportToDisc(const std::wstring& name)
{
    if (askYes(printfText(std::wstring_view(MessagesTexts.LoadToQtxQuestion.str()), name))) {
        k6200::exportToDataDisc(screenDataDisc(), mode_.folderName, localFolder_, { name });
    } else {
        createProjectOnDisc(name);
    }
}

std::vector<std::wstring> ScreenModulAnalyser::checkedProjects(int& first) const
{
    std::vector<std::wstring> names;
    first = -1;
    const CSelectDialog* projects = list();
    if (projects == nullptr || projects->id() != ProjectList || projects->isEmptyState()) {
        return names;
    }
    for (int i = 0; i < projects->count(); ++i) {
        if (projects->item(i).checked) {
            names.push_back(projectNames_.at(static_cast<size_t>(projects->item(i).id)));
            first = first < 0 ? i : first;
        }
    }
    if (names.empty() && projects->selectedIndex() >= 0) {
        first = projects->selectedIndex();
        names.push_back(projectNames_.at(static_cast<size_t>(projects->selectedItemId())));
    }
    return names;
}

void ScreenModulAnalyser::selectProject(const std::wstring& name)
{
    const auto found = std::find(projectNames_.begin(), projectNames_.end(), name);
    if (list() != nullptr && list()->id() == ProjectList && found != projectNames_.end()) {
        list()->selectById(static_cast<int32_t>(found - projectNames_.begin()));
    }
}

void ScreenModulAnalyser::exportCheckedProjects()
{
    int first = 0;
    const std::vector<std::wstring> names = checkedProjects(first);
    if (!names.empty()) {
        k6200::exportToDataDisc(screenDataDisc(), mode_.folderName, localFolder_, names);
    }
}

void ScreenModulAnalyser::deleteCheckedProjects()
{
    int first = 0;
    const std::vector<std::wstring> names = checkedProjects(first);
    if (names.empty() || !askForItems(MessagesTexts.Delete, MessagesTexts.DeleteItems, names.size(), names.front())) {
        return;
    }
    screenDataDisc().deleteWithProgress(mode_.folderName, localFolder_, names);
    fillProjectListAt(first);
}

void ScreenModulAnalyser::clearCheckedProjects()
{
    int first = 0;
    const std::vector<std::wstring> names = checkedProjects(first);
    if (names.empty() || !askForItems(MessagesTexts.Clear, MessagesTexts.ClearItems, names.size(), names.front())) {
        return;
    }
    {
        const BusyNotice clearing(MessagesTexts.Clearing);
        for (const std::wstring& name : names) {
            const int32_t code = k6200::resetProjectData(localFolder_, name);
            if (code != 0) {
                showMessage(MessagesTexts.CannotClearItem, interfaceErrorText(code));
                break;
            }
            createProjectOnDisc(name);
        }
    }
    fillProjectListAt(first);
}

void ScreenModulAnalyser::clearChecksOfProjects()
{
    int first = 0;
    const std::vector<std::wstring> names = checkedProjects(first);
    for (const std::wstring& name : names) {
        k6200::resetProjectMeasuredStates(localFolder_, name);
        createProjectOnDisc(name);
    }
    fillProjectListAt(first);
}

bool ScreenModulAnalyser::askExportName(const std::wstring& prompt, std::wstring& name, bool folder)
{
    for (;;) {
        CTextEditDlg entry(prompt, name, maxNameLength, folder ? std::wstring_view(folderForbidden)
                                                               : CTextEditDlg::fileNameForbidden);
        const size_t dot = name.rfind(L'.');
        entry.setCaretPosition(dot == std::wstring::npos ? static_cast<int>(name.size()) : static_cast<int>(dot));
        if (entry.runModal() != 1) {
            return false;
        }
        name = entry.text();
        if (folder ? k6200::isValidFolderName(name) : k6200::isValidFileName(name)) {
            return true;
        }
        showMessage(MessagesTexts.InvalidName);
    }
}

void ScreenModulAnalyser::newProject(int level)
{
    std::wstring name = k6200::uniqueNumberedName(localFolder_, mode_.moduleTitle->str());
    const k6200::TreeNode node = levelTemplate(level);
    const bool made = askName(mode_.levelPrompt(level), name, [&](const std::wstring& typed) {
        k6200::TreeNode first = node;
        const auto narrow = toCodePageString(typed);
        first.setName(narrow.text, narrow.codePage);
        return reportCode(k6200::createAnalyserProject(localFolder_, typed, first));
    });
    if (!made) {
        return;
    }
    createProjectOnDisc(name);
    fillProjectList();
    selectProject(name);
}

void ScreenModulAnalyser::copyProject()
{
    int first = 0;
    const std::vector<std::wstring> names = checkedProjects(first);
    if (names.size() != 1) {
        return;
    }
    const std::wstring source = names.front();
    const int level = static_cast<int>(k6200::readFirstNodeKind(localFolder_, source));
    std::wstring name = k6200::uniqueNumberedName(localFolder_, k6200::makeCopyName(source));
    const bool copied = askName(mode_.levelPrompt(level), name, [&](const std::wstring& typed) {
        const std::wstring target = k6200::pathJoin(localFolder_, typed);
        int32_t code = k6200::checkProjectAddress(localFolder_, typed);
        if (code == 0 && k6200::pathExists(target)) {
            code = 9;
        }
        if (code == 0) {
            code = k6200::makeDirectory(target);
        }
        if (code == 0) {
            code = k6200::copyDirectoryTree(k6200::pathJoin(localFolder_, source), target, nullptr, nullptr);
        }
        return reportCode(code);
    });
    if (!copied) {
        return;
    }
    createProjectOnDisc(name);
    fillProjectList();
    selectProject(name);
}

void ScreenModulAnalyser::renameProject()
{
    int first = 0;
    const std::vector<std::wstring> names = checkedProjects(first);
    if (names.size() != 1) {
        return;
    }
    const std::wstring old = names.front();
    std::wstring name = old;
    const LocalizedText* prompt = mode_.levelPrompt(static_cast<int>(k6200::readFirstNodeKind(localFolder_, old)));
    const bool renamed = askName(prompt, name, [&](const std::wstring& typed) {
        if (typed == old) {
            return true;
        }
        if (!reportCode(k6200::renameProjectFolder(localFolder_, old, typed))) {
            return false;
        }
        // The disc tells its own failure; the local folder gets its old name back.
        if (screenDataDisc().renameOnDataDisc(mode_.folderName, old, typed)) {
            return true;
        }
        k6200::renameProjectFolder(localFolder_, typed, old);
        return false;
    });
    if (!renamed || name == old) {
        return;
    }
    fillProjectList();
    selectProject(name);
}

bool ScreenModulAnalyser::reportCode(int32_t code)
{
    if (code != 0) {
        showMessage(interfaceErrorText(code));
    }
    return code == 0;
}

bool ScreenModulAnalyser::askName(
    const LocalizedText* prompt, std::wstring& name, const std::function<bool(const std::wstring&)>& accept)
{
    for (;;) {
        CTextEditDlg entry(prompt != nullptr ? prompt->str() : MessagesTexts.EnterName.str(), name, maxNameLength,
            folderForbidden);
        if (entry.runModal() != 1) {
            return false;
        }
        name = entry.text();
        if (accept(name)) {
            return true;
        }
    }
}

// ---- tree items

std::vector<uint32_t> ScreenModulAnalyser::checkedTreeIds(int* firstIndex) const
{
    std::vector<uint32_t> ids;
    int first = -1;
    if (list() != nullptr && list()->id() == TreeList && !list()->isEmptyState()) {
        for (int32_t id : list()->collectCheckedIds()) {
            ids.push_back(static_cast<uint32_t>(id));
        }
        for (int i = 0; i < list()->count() && first < 0; ++i) {
            if (list()->item(i).checked) {
                first = i;
            }
        }
        if (ids.empty() && list()->selectedIndex() >= 0) {
            first = list()->selectedIndex();
            ids.push_back(static_cast<uint32_t>(list()->selectedItemId()));
        }
    }
    if (firstIndex != nullptr) {
        *firstIndex = first;
    }
    return ids;
}

bool ScreenModulAnalyser::checkedItemsHaveData() const
{
    for (uint32_t id : checkedTreeIds()) {
        if (controller_.childHasData(id)) {
            return true;
        }
    }
    return false;
}

bool ScreenModulAnalyser::askItemName(const LocalizedText* prompt, std::wstring& name, bool inSet)
{
    return askName(prompt, name, [&](const std::wstring& typed) {
        const bool exists = inSet ? controller_.setNameExists(typed) : controller_.childNameExists(typed);
        if (exists) {
            showMessage(printfText(std::wstring_view(CommonTexts.Exists.str()), typed));
        }
        return !exists;
    });
}

void ScreenModulAnalyser::newTreeItem()
{
    const int level = currentLevel();
    if (level > 2 || controller_.currentNode() == nullptr) {
        return;
    }
    std::wstring name = controller_.uniqueChildName(mode_.levelWord(level + 1)->str());
    if (!askItemName(mode_.levelPrompt(level + 1), name, false)) {
        return;
    }
    k6200::TreeNode node = levelTemplate(level + 1);
    k6200::MeasurementRecord* record = node.content.measurement();
    if (record != nullptr && !runGraphDialog(*record, false, nullptr)) {
        return;
    }
    std::vector<std::wstring> errors;
    const uint32_t after = list() != nullptr && list()->selectedIndex() >= 0
        ? static_cast<uint32_t>(list()->selectedItemId())
        : 0;
    const k6200::TreeNode* added = controller_.addChild(name, after, record, errors);
    if (added == nullptr) {
        showMessageLines(MessagesTexts.CannotAddItem, errors);
        return;
    }
    const uint32_t id = added->id;
    fillTreeList();
    selectListItemById(id);
}

void ScreenModulAnalyser::copyTreeItem()
{
    const std::vector<uint32_t> ids = checkedTreeIds();
    const k6200::TreeNode* source = ids.size() == 1 ? controller_.findChild(ids.front()) : nullptr;
    if (source == nullptr) {
        return;
    }
    const int level = static_cast<int>(source->kind());
    std::wstring name = controller_.uniqueChildName(k6200::makeCopyName(treeNodeNameText(source)));
    if (!askItemName(mode_.levelPrompt(level), name, false)) {
        return;
    }
    std::optional<k6200::MeasurementRecord> record;
    if (const k6200::MeasurementRecord* measurement = source->content.measurement()) {
        record = *measurement;
        record->measuredState = 0;
        record->statistics.markChanged();
        if (!runGraphDialog(*record, false, nullptr)) {
            return;
        }
    }
    std::vector<std::wstring> errors;
    const k6200::TreeNode* copy = controller_.copyChild(source->id, name, record ? &*record : nullptr, errors);
    if (copy == nullptr) {
        showMessageLines(MessagesTexts.CannotCopyItem, errors);
        return;
    }
    const uint32_t id = copy->id;
    fillTreeList();
    selectListItemById(id);
}

void ScreenModulAnalyser::renameTreeItem()
{
    const std::vector<uint32_t> ids = checkedTreeIds();
    const k6200::TreeNode* node = ids.size() == 1 ? controller_.findChild(ids.front()) : nullptr;
    if (node == nullptr) {
        return;
    }
    if (isQtxItem(*node)) {
        showMessage(MessagesTexts.CannotRenameItem, MessagesTexts.CannotRenameQtxItems);
        return;
    }
    const uint32_t id = node->id;
    const std::wstring old = treeNodeNameText(node);
    std::wstring name = old;
    const bool renamed = askName(mode_.levelPrompt(static_cast<int>(node->kind())), name, [&](const std::wstring& typed) {
        std::vector<std::wstring> errors;
        if (typed == old || controller_.renameChild(id, typed, errors)) {
            return true;
        }
        showMessageLines(MessagesTexts.CannotRenameItem, errors);
        return false;
    });
    if (!renamed || name == old) {
        return;
    }
    fillTreeList();
    selectListItemById(id);
}

void ScreenModulAnalyser::deleteTreeItems()
{
    int first = 0;
    const std::vector<uint32_t> ids = checkedTreeIds(&first);
    std::vector<uint32_t> deletable;
    for (uint32_t id : ids) {
        const k6200::TreeNode* node = controller_.findChild(id);
        if (node != nullptr && !(mode_.route && isQtxItem(*node))) {
            deletable.push_back(id);
        }
    }
    if (ids.empty()) {
        return;
    }
    if (deletable.empty()) {
        showMessage(ids.size() > 1 ? MessagesTexts.CannotDeleteItems : MessagesTexts.CannotDeleteItem,
            MessagesTexts.CannotDeleteQtxItems);
        return;
    }
    bool yes = false;
    if (deletable.size() < ids.size()) {
        yes = askYes(MessagesTexts.CannotDeleteQtxItems.str() + L"\n"
            + printfText(std::wstring_view(MessagesTexts.DeleteItems.str()), static_cast<int>(deletable.size())));
    } else {
        yes = askForItems(MessagesTexts.Delete, MessagesTexts.DeleteItems, ids.size(),
            treeNodeNameText(controller_.findChild(ids.front())));
    }
    if (!yes) {
        return;
    }
    for (uint32_t id : deletable) {
        std::vector<std::wstring> errors;
        if (!controller_.deleteChild(id, errors)) {
            showMessageLines(MessagesTexts.CannotDeleteItem, errors);
            break;
        }
    }
    fillTreeListAt(first);
}

void ScreenModulAnalyser::clearTreeItemData()
{
    int first = 0;
    const std::vector<uint32_t> ids = checkedTreeIds(&first);
    if (ids.empty()
        || !askForItems(MessagesTexts.Clear, MessagesTexts.ClearItems, ids.size(),
            treeNodeNameText(controller_.findChild(ids.front())))) {
        return;
    }
    for (uint32_t id : ids) {
        std::vector<std::wstring> errors;
        if (!controller_.clearChildData(id, errors)) {
            showMessageLines(MessagesTexts.CannotClearItem, errors);
            break;
        }
    }
    fillTreeListAt(first);
}

void ScreenModulAnalyser::clearTreeItemChecks()
{
    int first = 0;
    for (uint32_t id : checkedTreeIds(&first)) {
        // Asked for no question, it reports nothing either.
        std::vector<std::wstring> errors;
        controller_.clearChildChecks(id, errors);
    }
    fillTreeListAt(first);
}

// ---- stored results

void ScreenModulAnalyser::saveData()
{
    if (!controller_.anySaveRequest()) {
        return;
    }
    bool stored = false;
    {
        const BusyNotice saving(MessagesTexts.Saving);
        QThread::msleep(500);
        stored = controller_.storeSetResults();
    }
    if (!stored) {
        CMsgDlg(interfaceErrorText(24), answer::OkCancel).runModal();
    }
    if (inHistoryView() && controller_.trendSet() != nullptr) {
        controller_.openTrendDataFiles();
        showHistoryGraphs();
    }
}

void ScreenModulAnalyser::askSaveData()
{
    if (GlobalSettings::live().askSaveData && controller_.anySaveRequest() && askYes(MessagesTexts.SaveData.str())) {
        saveData();
    }
}

void ScreenModulAnalyser::clearSetData()
{
    if (controller_.set() == nullptr || controller_.isSingleMeasurementSet()) {
        return;
    }
    const std::wstring title = controller_.setTitleText();
    if (title.empty() || !askYes(printfText(std::wstring_view(L"%s %s?"), MessagesTexts.Clear.str(), title))) {
        return;
    }
    if (inHistoryView()) {
        showActualGraphs();
    }
    controller_.clearSetData(!mode_.continuousSaving());
}

void ScreenModulAnalyser::clearLastData()
{
    if (!inHistoryView() || !askYes(MenuProjectTexts.ClearLastDataQuestion.str())) {
        return;
    }
    const BusyNotice clearing(MessagesTexts.Clearing);
    graphs_->clearLastResult();
    controller_.setModified();
}

void ScreenModulAnalyser::viewTrend()
{
    if (mode_.runup) {
        controller_.rebuildTrendList();
        openTrendList();
        return;
    }
    pauseUnder(MessagesTexts.Loading);
    if (treeListHasItems() && controller_.currentNode() != nullptr) {
        const int level = currentLevel();
        const uint32_t item = static_cast<uint32_t>(list()->selectedItemId());
        const uint32_t current = controller_.currentNode()->id;
        closeGraphSet();
        closeLists();
        if (level == 1) {
            openSet(item);
        } else if (level == 2) {
            openSetAtMeasurement(current, item);
        }
    }
    controller_.openSetHistory();
    if (checkSetLoaded()) {
        showHistoryGraphs();
    }
}

void ScreenModulAnalyser::viewActual()
{
    if (!treeListHasItems() || controller_.currentNode() == nullptr) {
        return;
    }
    const int level = currentLevel();
    const uint32_t item = static_cast<uint32_t>(list()->selectedItemId());
    const uint32_t current = controller_.currentNode()->id;
    closeGraphSet();
    closeLists();
    if (level == 1) {
        openSet(item);
    } else if (level == 2) {
        openSetAtMeasurement(current, item);
    }
    showActualGraphs();
}

void ScreenModulAnalyser::openTrendEntry(size_t index)
{
    pauseUnder(MessagesTexts.Loading);
    const std::wstring name = controller_.trendName(index);
    if (name.empty()) {
        return;
    }
    if (!controller_.openTrendEntry(name)) {
        showMessage(MessagesTexts.Error);
        return;
    }
    showHistoryGraphs();
}

void ScreenModulAnalyser::deleteTrendEntries()
{
    if (subList() == nullptr) {
        return;
    }
    std::vector<int32_t> ids = subList()->collectCheckedIds();
    int first = subList()->selectedIndex();
    if (ids.empty() && subList()->selectedIndex() >= 0) {
        ids.push_back(subList()->selectedItemId());
    }
    if (ids.empty()
        || !askYes(printfText(std::wstring_view(MessagesTexts.DeleteItems.str()), static_cast<int>(ids.size())))) {
        return;
    }
    for (int32_t id : ids) {
        const std::wstring name = controller_.trendName(static_cast<size_t>(id));
        if (name.empty()) {
            continue;
        }
        if (controller_.isTrendEntryOpen(name)) {
            showActualGraphs();
        }
        std::vector<std::wstring> errors;
        if (!controller_.deleteTrendEntry(name, errors)) {
            showMessageLines(MessagesTexts.Error, errors);
            break;
        }
    }
    closeSubList();
    controller_.rebuildTrendList();
    openTrendList();
    if (subList() != nullptr && subList()->count() > 0) {
        subList()->select(std::clamp(first, 0, subList()->count() - 1));
    }
}

void ScreenModulAnalyser::exportTrendItems()
{
    CSelectDialog* entries = subList();
    if (entries == nullptr || !controller_.hasProject()) {
        return;
    }
    std::vector<int32_t> ids = entries->collectCheckedIds();
    if (ids.empty() && entries->selectedIndex() >= 0) {
        ids.push_back(entries->selectedItemId());
    }
    DataDiscAccess& disc = screenDataDisc();
    const std::wstring root = disc.waitForDataDisc();
    if (root.empty() || !disc.ensureFolderExists(k6200::pathJoin(root, mode_.folderName))) {
        return;
    }
    // The entries go into the project's folder on the disc, beside what an earlier export put there.
    const std::wstring target = k6200::pathJoin(mode_.folderName, controller_.projectNameText());
    for (int32_t id : ids) {
        const std::wstring name = controller_.trendName(static_cast<size_t>(id));
        if (name.empty()) {
            continue;
        }
        if (!k6200::exportToDataDisc(disc, target, controller_.projectPathText(), { name })) {
            break;
        }
        entries->uncheckById(id);
    }
}

void ScreenModulAnalyser::enterManualSpeed()
{
    double speed = controller_.defaultSpeed();
    if (enterSpeed(speed)) {
        controller_.setDefaultSpeed(speed);
    }
}

// ---- the project menu

void ScreenModulAnalyser::fillMenu1(CDrwListBox& menu)
{
    using State = k6200::AnalyserMenu1State;
    State s;
    const CSelectDialog* open = subList() != nullptr ? subList() : list();
    s.defaultSpeed = controller_.defaultSpeed();
    s.singleMeasurementSet = controller_.isSingleMeasurementSet();
    s.storedData = controller_.hasTrendEntries() || controller_.setHasStoredData();
    s.saveRequest = controller_.anySaveRequest();
    if (open != nullptr) {
        s.listHasItems = !open->isEmptyState() && open->count() > 0;
        s.anyChecked = open->hasCheckedItems();
    }
    if (open != nullptr && open->id() == TrendList) {
        s.where = State::TrendList;
    } else if (open != nullptr && open->id() == ProjectList) {
        s.where = State::ProjectList;
        int first = 0;
        for (const std::wstring& name : checkedProjects(first)) {
            s.checkedHaveData = s.checkedHaveData || k6200::projectFolderHasData(localFolder_, name);
        }
    } else if (open != nullptr && open->id() == TreeList) {
        s.where = State::TreeList;
        s.level = currentLevel();
        s.checkedHaveData = checkedItemsHaveData();
        s.selectedHasStoredResults = open->selectedIndex() >= 0
            && controller_.childHasData(static_cast<uint32_t>(open->selectedItemId()));
    } else if (inHistoryView()) {
        s.where = State::History;
    } else if (inActualView()) {
        s.where = State::Actual;
    }
    for (const k6200::AnalyserMenuItem& item : k6200::analyserMenu1(mode_, s)) {
        std::wstring label = item.label->str();
        std::replace(label.begin(), label.end(), L'\n', L' ');
        menu.addTextItem(label, item.id, item.enabled);
    }
}

void ScreenModulAnalyser::onMenu1Choice(int, int32_t id, const std::wstring&)
{
    if (id == 33) {
        enterManualSpeed();
        return;
    }
    if (id == 34) {
        controller_.setDefaultSpeed(0);
        return;
    }
    const CSelectDialog* open = subList() != nullptr ? subList() : list();
    if (open != nullptr && open->id() == TrendList) {
        if (id == 38) {
            deleteTrendEntries();
        } else if (id == 39) {
            exportTrendItems();
        }
        return;
    }
    if (open != nullptr && open->id() == ProjectList) {
        switch (id) {
        case 1:
            newProject(mode_.route ? 0 : 2);
            break;
        case 2:
            newProject(2);
            break;
        case 3:
            newProject(1);
            break;
        case 4:
            newProject(0);
            break;
        case 5:
            copyProject();
            break;
        case 6:
            renameProject();
            break;
        case 7:
            deleteCheckedProjects();
            break;
        case 8:
            clearCheckedProjects();
            break;
        case 9:
            clearChecksOfProjects();
            break;
        case 10:
            editProjectNotices();
            break;
        case 11:
            exportCheckedProjects();
            break;
        case 14:
            exportToAnalyzer();
            break;
        case 15:
            exportToRunup();
            break;
        default:
            break;
        }
        return;
    }
    if (open != nullptr && open->id() == TreeList) {
        switch (id) {
        case 15:
            newTreeItem();
            break;
        case 16:
            openSubtypeList();
            break;
        case 17:
            newAdvancedMeasurement();
            break;
        case 18:
            showMeasInfo();
            break;
        case 19:
            editMeas();
            break;
        case 20:
            copyTreeItem();
            break;
        case 21:
            renameTreeItem();
            break;
        case 22:
            deleteTreeItems();
            break;
        case 23:
            clearTreeItemData();
            break;
        case 24:
            clearTreeItemChecks();
            break;
        case 25:
            editTreeItemNotices();
            break;
        case 26:
            exportSetsToRunup();
            break;
        case 27:
            viewTrend();
            break;
        case 28:
            viewActual();
            break;
        default:
            break;
        }
        return;
    }
    switch (id) {
    case 27:
        viewTrend();
        break;
    case 28:
        showActualGraphs();
        break;
    case 29:
        saveData();
        break;
    case 30:
        clearSetData();
        break;
    case 31:
        clearLastData();
        break;
    case 32:
        editSetNotices();
        break;
    default:
        break;
    }
}
