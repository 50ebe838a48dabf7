// The analyser page: moving between the levels of the tree, opening and closing projects and
// sets, saving and clearing the set's results and switching between the actual and history views,
// and the "Project" menu.


#include <algorithm>

#include "core/buffer/DataBuffer.h"
#include "device/engine/MeasEngine.h"
#include "core/log/Log.h"
#include "core/settings/GlobalSettings.h"
#include "core/util/Printf.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "module/analyser/model/AnalyserMenus.h"
#include "module/analyser/page/ScreenModulAnalyser.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/windows/CSelectDialog.h"

// ---- lists

void ScreenModulAnalyser::fillProjectList()
{
    onLeave();
    projectList_.open();
}

void ScreenModulAnalyser::enterChildLevel(uint32_t id)
{
    setView_.close();
    controller_.enterChild(id);
}

void ScreenModulAnalyser::goUpLevel()
{
    setView_.close();
    controller_.goToParent();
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
            run_.trigger();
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
        const bool opened = level == 2 ? setView_.openSetAtMeasurement(current->id, item) : setView_.openSet(item);
        if (!opened) {
            return;
        }
        if (action == 1) {
            startFromList();
        } else {
            closeLists();
            setView_.showActual();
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

bool ScreenModulAnalyser::onSubListRight()
{
    if (state().subList != k6200::AnalyserPageState::SubList::Kinds) {
        return ScreenModul::onSubListRight();
    }
    measurements_.showKindDefinition();
    return true;
}

void ScreenModulAnalyser::onSubListSelect(int action, int kind, int32_t id, int index, const std::wstring& text)
{
    if (kind == BasicKindList) {
        measurements_.onKindChoice(action, id);
        return;
    }
    if (kind != TrendList) {
        // The lists every page shares: signal sources, profiles.
        Screen::onSubListSelect(action, kind, id, index, text);
        return;
    }
    trendList_.onChoice(action, id);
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
    setView_.close();
    closePopups();
    if (controller_.isStructured()) {
        treeList_.fill();
        return;
    }
    const k6200::TreeNode* current = controller_.currentNode();
    if (setView_.openSet(current != nullptr ? current->id : 0)) {
        setView_.showActual();
    }
}

void ScreenModulAnalyser::closeProject(bool askExport)
{
    closePopups();
    setView_.close();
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

void ScreenModulAnalyser::viewTrend()
{
    if (mode_.runup) {
        controller_.rebuildTrendList();
        trendList_.open();
        return;
    }
    showBusyPause(MessagesTexts.Loading);
    if (treeList_.hasItems() && controller_.currentNode() != nullptr) {
        const int level = treeList_.currentLevel();
        const uint32_t item = static_cast<uint32_t>(list()->selectedItemId());
        const uint32_t current = controller_.currentNode()->id;
        setView_.close();
        closeLists();
        if (level == 1) {
            setView_.openSet(item);
        } else if (level == 2) {
            setView_.openSetAtMeasurement(current, item);
        }
    }
    controller_.openSetHistory();
    if (setView_.checkSetLoaded()) {
        setView_.showHistory();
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
    setView_.close();
    closeLists();
    if (level == 1) {
        setView_.openSet(item);
    } else if (level == 2) {
        setView_.openSetAtMeasurement(current, item);
    }
    setView_.showActual();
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
    s.where = state().projectMenuPlace();
    s.defaultSpeed = controller_.defaultSpeed();
    s.singleMeasurementSet = controller_.isSingleMeasurementSet();
    s.storedData = controller_.hasTrendEntries() || controller_.setHasStoredData();
    s.saveRequest = controller_.anySaveRequest();
    if (open != nullptr) {
        s.listHasItems = !open->isEmptyState() && open->count() > 0;
        s.anyChecked = open->hasCheckedItems();
    }
    if (s.where == State::ProjectList) {
        s.checkedHaveData = projectList_.selectionHasData();
    } else if (s.where == State::TreeList) {
        s.level = treeList_.currentLevel();
        s.checkedHaveData = treeList_.checkedHaveData();
        s.selectedHasStoredResults = open->selectedIndex() >= 0
            && controller_.childHasData(static_cast<uint32_t>(open->selectedItemId()));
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
    switch (state().projectMenuPlace()) {
    case k6200::AnalyserMenu1State::TrendList:
        trendList_.onMenuChoice(id);
        return;
    case k6200::AnalyserMenu1State::ProjectList:
        projectList_.onMenuChoice(id);
        return;
    case k6200::AnalyserMenu1State::TreeList:
        onTreeMenuChoice(id);
        return;
    default:
        break;
    }
    switch (id) {
    case 27:
        viewTrend();
        break;
    case 28:
        setView_.showActual();
        break;
    case 29:
        setView_.saveData();
        break;
    case 30:
        setView_.clearSetData();
        break;
    case 31:
        setView_.clearLastData();
        break;
    case 32:
        setView_.editNotices();
        break;
    default:
        break;
    }
}

void ScreenModulAnalyser::onTreeMenuChoice(int32_t id)
{
    switch (id) {
    case 16:
        measurements_.openKinds();
        break;
    case 17:
        measurements_.newAdvanced();
        break;
    case 18:
        measurements_.showInfo();
        break;
    case 19:
        measurements_.edit();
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
}
