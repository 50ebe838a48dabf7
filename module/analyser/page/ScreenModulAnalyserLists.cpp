// The analyser page: the choices of its lists handed to them, opening and closing projects, and the
// "Project" menu.

#include <algorithm>

#include "core/log/Log.h"
#include "core/settings/GlobalSettings.h"
#include "core/stream/InterfaceError.h"
#include "module/analyser/model/AnalyserMenus.h"
#include "module/analyser/page/ScreenModulAnalyser.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/windows/CSelectDialog.h"

// ---- lists

void ScreenModulAnalyser::onListSelect(int action, int kind, int32_t id, int, const std::wstring&)
{
    // An empty name means the choice asks for no project to be opened, and the list stays in
    // charge.
    if (kind == ProjectList) {
        const std::wstring name = projectList_.chosenProject(action, id);
        if (!name.empty()) {
            openProject(name);
        }
    } else if (kind == TreeList && !treeList_.onChoice(action, id)) {
        // A false answer from the tree list leads out of the project: it is closed and the project
        // list follows.
        closeProject(true);
    }
}

bool ScreenModulAnalyser::onSubListRight()
{
    // Right has its own meaning only over the list of measurement kinds; for other sublists the
    // base class decides.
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
    {
        // The notice lives as long as this block, so it is gone before lists and graphs are
        // rebuilt below.
        const BusyNotice loading(MessagesTexts.Loading);
        int32_t code = 0;
        std::vector<std::wstring> errors;
        // On failure the lists and the view are left untouched, and the false result lets onEnter
        // open the project list instead.
        if (!controller_.openProject(projectList_.folder().c_str(), name.c_str(), code, errors)) {
            showMessageLines(MessagesTexts.CannotOpen, errors);
            return false;
        }
        Log::instance().print(0, L"project \"%s\" opened", name);
    }
    closeLists();
    setView_.close();
    closePopups();
    if (controller_.isStructured()) {
        treeList_.fill();
        return true;
    }
    const k6200::TreeNode* current = controller_.currentNode();
    // With no current node, id 0 is asked for. A set that does not open still leaves the project
    // open, so the result stays true.
    if (setView_.openSet(current != nullptr ? current->id : 0)) {
        setView_.showActual();
    }
    return true;
}

// Works with no project open too: popups and view are closed anyway, and with toList the list
// still opens.
void ScreenModulAnalyser::closeProject(bool toList)
{
    const std::wstring name = controller_.projectNameText();
    closePopups();
    setView_.close();
    if (controller_.hasProject()) {
        // A failed write is reported but does not stop the closing. The modified flag is asked
        // after the close, so the controller has to keep it past that call.
        if (!controller_.closeProject()) {
            showMessage(interfaceErrorText(InterfaceError::Write));
        }
        if (controller_.isModified()) {
            // The copy question needs both toList and the setting, so leaving the page never asks
            // it.
            projectList_.changedAndClosed(name, toList && GlobalSettings::live().exportQuestion);
        }
    }
    if (toList) {
        projectList_.open(name);
    }
}

// ---- the project menu

void ScreenModulAnalyser::fillMenu1(CDrwListBox& menu)
{
    using State = k6200::AnalyserMenu1State;
    State s;
    // A sublist lies over the list, so when both are open the item count and the check marks
    // describe the sublist.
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
        treeList_.describeForMenu(s);
    }
    for (const k6200::AnalyserMenuItem& item : k6200::analyserMenu1(mode_, s)) {
        std::wstring label = item.label->str();
        // Labels may contain a line break, which a menu row replaces with a space: "A\nB" is shown
        // as "A B".
        std::replace(label.begin(), label.end(), L'\n', L' ');
        menu.addTextItem(label, item.id, item.enabled);
    }
}

void ScreenModulAnalyser::onMenu1Choice(int, int32_t id, const std::wstring&)
{
    // Ids 33, 34 and 27 are handled before the place is looked at, so they do the same over a list
    // as over the graphs.
    if (id == 33) {
        double speed = controller_.defaultSpeed();
        if (enterSpeed(speed)) {
            controller_.setDefaultSpeed(speed);
        }
        return;
    }
    if (id == 34) {
        controller_.setDefaultSpeed(0);
        return;
    }
    if (id == 27) {
        if (mode_.runup) {
            // The entries are rebuilt before the list opens, so that it shows the current trend.
            controller_.rebuildTrendList();
            trendList_.open();
        } else {
            treeList_.viewHistory();
        }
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
        // The measurements get the id first, and only what they refuse reaches the tree list; an
        // id claimed by both would never get to the latter.
        if (!measurements_.onTreeMenuChoice(id)) {
            treeList_.onMenuChoice(id);
        }
        return;
    default:
        break;
    }
    // Reached only when the menu was opened over none of the three lists, so these ids act on the
    // open set.
    switch (id) {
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
