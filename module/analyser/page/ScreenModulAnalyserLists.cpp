// The analyser page: moving between the levels of the tree, opening and closing projects and
// sets, the stored results and the trend list, and the "Project" menu.

#include <QThread>

#include <algorithm>
#include <limits>

#include "core/buffer/DataBuffer.h"
#include "device/engine/MeasEngine.h"
#include "core/files/PathText.h"
#include "core/log/Log.h"
#include "core/settings/GlobalSettings.h"
#include "core/util/Printf.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "module/analyser/model/AnalyserMenus.h"
#include "module/analyser/model/TrendEntryText.h"
#include "module/analyser/page/ScreenModulAnalyser.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/AnalyzerTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/windows/CSelectDialog.h"

namespace {

bool askYes(const std::wstring& text)
{
    return CMsgDlg(text, answer::YesNo).runModal() == static_cast<int>(answer::Yes);
}

// A short pause under a notice, so the user sees what the page is doing.
void pauseUnder(const LocalizedText& notice)
{
    const BusyNotice busy(notice);
    QThread::msleep(500);
}

} // namespace

// ---- lists

void ScreenModulAnalyser::fillProjectList()
{
    onLeave();
    projectList_.open();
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
    const std::wstring name = projectList_.nameOf(id);
    if (!name.empty() && (action == 1 || action == 4) && openProject(name)) {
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
    const int level = treeList_.currentLevel();
    const uint32_t item = static_cast<uint32_t>(id);
    if (action == 1 || action == 4) {
        const bool opensSet = action == 1 ? level >= 1 : (mode_.route ? level == 2 : level == 1) || level == 2;
        if (!opensSet) {
            enterChildLevel(item);
            treeList_.fill();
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
        treeList_.fill();
        treeList_.select(former);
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
    if (controller_.openProject(projectList_.folder().c_str(), name.c_str(), code, errors)) {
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
        treeList_.fill();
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
        projectList_.changedAndClosed(name, askExport);
    }
}

void ScreenModulAnalyser::closeProjectToList()
{
    const std::wstring name = controller_.projectNameText();
    closeProject(GlobalSettings::live().exportQuestion);
    projectList_.open(name);
}

// ---- tree items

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
    if (treeList_.hasItems() && controller_.currentNode() != nullptr) {
        const int level = treeList_.currentLevel();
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
    if (!treeList_.hasItems() || controller_.currentNode() == nullptr) {
        return;
    }
    const int level = treeList_.currentLevel();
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
        s.checkedHaveData = projectList_.selectionHasData();
    } else if (open != nullptr && open->id() == TreeList) {
        s.where = State::TreeList;
        s.level = treeList_.currentLevel();
        s.checkedHaveData = treeList_.checkedHaveData();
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
        projectList_.onMenuChoice(id);
        return;
    }
    if (open != nullptr && open->id() == TreeList) {
        switch (id) {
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
        case 27:
            viewTrend();
            break;
        case 28:
            viewActual();
            break;
        default:
            treeList_.onMenuChoice(id);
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
