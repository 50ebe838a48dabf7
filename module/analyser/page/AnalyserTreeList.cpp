/*
 * Walks the project tree one level at a time: the controller holds the current node, and the
 * page's list shows its children with the node ids as item ids. A choice or a menu command takes
 * ids from the list, lets the controller act on them and then fills the list again from the tree.
 * Opening a set hands over to set_, which shows its graphs, and on a route also to run_, which
 * measures; afterRun(), measureNext() and returnFromSet() lead back to the list. Closing or
 * refilling loses the selection, so ids and row numbers are read before that.
 */
#include "module/analyser/page/AnalyserTreeList.h"

#include <algorithm>

#include "core/files/PathText.h"
#include "core/project/ProjectFolder.h"
#include "core/settings/ChannelNumberText.h"
#include "core/settings/GlobalSettings.h"
#include "core/stream/InterfaceError.h"
#include "core/util/Printf.h"
#include "graph/CGraphWnd.h"
#include "module/analyser/model/AnalyserMenus.h"
#include "module/analyser/model/AnalyserMode.h"
#include "module/analyser/model/AnalyzerController.h"
#include "module/analyser/model/LevelTemplate.h"
#include "module/analyser/model/RouteCheckMark.h"
#include "module/analyser/model/SetCopier.h"
#include "module/analyser/page/AnalyserRun.h"
#include "module/analyser/page/AnalyserSetView.h"
#include "module/analyser/page/ModuleCopy.h"
#include "module/analyser/page/NamePrompt.h"
#include "module/common/page/ItemsQuestion.h"
#include "text/format/InterfaceErrorText.h"
#include "text/format/SettingsEnumTexts.h"
#include "text/format/TreeNodeNameText.h"
#include "text/sections/AnalyzerTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/MenuAnalyzerTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/ModuleTable.h"
#include "ui/pages/ScreenModul.h"
#include "ui/windows/CSelectDialog.h"

// The page, controller, mode, folder, set view and run are kept as references, so they must
// outlive this object. The folder's path is read at each use, so a later change of the string
// takes effect.
AnalyserTreeList::AnalyserTreeList(ScreenModul& page, int listId, k6200::AnalyzerController& controller,
    const k6200::AnalyserMode& mode, const std::wstring& projectFolder, AnalyserSetView& set, AnalyserRun& run,
    std::function<bool(k6200::MeasurementRecord&)> defineMeasurement)
    : page_(page)
    , listId_(listId)
    , controller_(controller)
    , mode_(mode)
    , projectFolder_(projectFolder)
    , set_(set)
    , run_(run)
    , defineMeasurement_(std::move(defineMeasurement))
{
}

// One key other than 0 is enough. renameItem() refuses such an item in any mode, deleteItems()
// only on a route.
bool AnalyserTreeList::isQtxItem(const k6200::TreeNode& node)
{
    return node.externalKey1 != 0 || node.externalKey2 != 0;
}

// page_.list() can be null or carry another id, so both are tested before its rows are taken for
// tree nodes.
bool AnalyserTreeList::isOpen() const
{
    return page_.list() != nullptr && page_.list()->id() == listId_;
}

bool AnalyserTreeList::hasItems() const
{
    return isOpen() && !page_.list()->isEmptyState();
}

bool AnalyserTreeList::atPlaces() const
{
    return hasItems() && currentLevel() == 2;
}

// The number is the kind of the node whose children are listed, not the kind of the rows. The rows
// are one kind further down, which is why newItem() works with level + 1. Without a current node
// it is 0, so code that needs the node tests currentNode() as well.
int AnalyserTreeList::currentLevel() const
{
    const k6200::TreeNode* node = controller_.currentNode();
    return node != nullptr ? static_cast<int>(node->kind()) : 0;
}

bool AnalyserTreeList::onChoice(int action, int32_t id)
{
    // While a run goes on every choice ends here, so the level cannot change under the
    // measurement. An Enter for which closeRunWindows() returns true is used up by that and
    // triggers nothing.
    if (run_.isRunning()) {
        if (action == 2) {
            run_.stop();
        } else if (action == 1 && !page_.closeRunWindows()) {
            run_.trigger();
        }
        return true;
    }
    const k6200::TreeNode* current = controller_.currentNode();
    // A measurement has no children to list, so there is nothing the choice could refer to and the
    // lists close.
    if (!controller_.hasProject() || current == nullptr || current->kind() == k6200::NodeMeasurement) {
        page_.closeLists();
        return true;
    }
    const int level = currentLevel();
    const uint32_t item = static_cast<uint32_t>(id);
    if (action == 1 || action == 4) {
        // Enter opens a set from level 1 on. Right does so at level 2, and at level 1 only outside
        // routes: on a route it enters the point there and lists its measurements. At level 0 both
        // just go one level down.
        const bool opensSet = action == 1 ? level >= 1 : (mode_.route ? level == 2 : level == 1) || level == 2;
        if (!opensSet) {
            enterChild(item);
            fill();
            return true;
        }
        // At level 2 the row is a measurement and the current node is its set; at level 1 the row
        // is the set itself. When opening fails the list is not closed here.
        const bool opened = level == 2 ? set_.openSetAtMeasurement(current->id, item) : set_.openSet(item);
        if (!opened) {
            return true;
        }
        if (action == 1) {
            startFromList();
        } else {
            page_.closeLists();
            set_.showActual();
        }
        return true;
    }
    if (action == 2 || action == 3) {
        // goUp() needs a parent, so the top level has to be caught before it.
        if (controller_.isAtTop()) {
            return false;
        }
        goUp();
    }
    return true;
}

void AnalyserTreeList::enterChild(uint32_t id)
{
    // The shown set belongs to the level being left, so it is closed before the current node
    // changes.
    set_.close();
    controller_.enterChild(id);
}

void AnalyserTreeList::goUp()
{
    // The id is noted before goToParent(): afterwards the former node is one of the listed
    // children, and select() finds its row. A current node is expected.
    const uint32_t former = controller_.currentNode()->id;
    set_.close();
    controller_.goToParent();
    fill();
    select(former);
}

void AnalyserTreeList::startFromList()
{
    if (!mode_.route) {
        page_.closeLists();
        set_.showActual();
        return;
    }
    // With the graphs visible the lists make way for them. The run starts only when a set is open
    // and the route check did not just show the sensors it took over; otherwise the graphs stay
    // without a run.
    if (GlobalSettings::live().routeGraphVisibility) {
        page_.closeLists();
        bool sensorsShown = false;
        if (set_.showActual(&sensorsShown) && !sensorsShown) {
            run_.start(false);
        }
        return;
    }
    // Without graphs the list is not closed here. If the check showed the sensors, the set that
    // onChoice() opened is closed again and nothing is measured; another Enter opens it anew.
    if (set_.checkRouteSettingsOnce()) {
        controller_.closeSet();
        return;
    }
    run_.start(false);
}

void AnalyserTreeList::measureNext()
{
    const k6200::TreeNode* current = controller_.currentNode();
    const k6200::TreeNode* place = controller_.setNode();
    if (set_.graphs() == nullptr || current == nullptr || place == nullptr) {
        return;
    }
    // The step goes among the children of the current node: from the selected graph's measurement
    // when the node is a set, else from the open set. The ids and the successor are fetched first,
    // because the graphs and the set are closed before they are used.
    const bool atMeasurements = current->kind() == k6200::NodeMeasPlace;
    const uint32_t after = atMeasurements ? set_.selectedNodeId() : place->id;
    const uint32_t placeId = place->id;
    uint32_t next = 0;
    const bool found = controller_.nextActiveChild(after, next);
    set_.close();
    controller_.closeSet();
    if (!found) {
        goUp();
        return;
    }
    const bool opened = atMeasurements ? set_.openSetAtMeasurement(placeId, next) : set_.openSet(next);
    bool sensorsShown = false;
    if (opened && set_.showActual(&sensorsShown) && !sensorsShown) {
        run_.start(false);
    }
}

void AnalyserTreeList::returnFromSet()
{
    const k6200::TreeNode* current = controller_.currentNode();
    const k6200::TreeNode* place = controller_.setNode();
    // Noted before closing, since selectedNodeId() depends on the graphs. It is a measurement when
    // the current node is a set, else the open set's own id, and 0 when there is neither.
    const uint32_t selected = current != nullptr && current->kind() == k6200::NodeMeasPlace
        ? set_.selectedNodeId()
        : (place != nullptr ? place->id : 0);
    set_.close();
    controller_.closeSet();
    fill();
    select(selected);
}

void AnalyserTreeList::afterRun(bool step)
{
    controller_.closeSet();
    // The row number is taken before fill() opens the list again, so the list must still be there
    // on entry. A step past the end stays on the last row: with 5 rows, row 4 and a step give 5,
    // and min() makes it 4.
    const int index = page_.list()->selectedIndex() + (step ? 1 : 0);
    fill();
    if (page_.list() != nullptr && page_.list()->count() > 0) {
        page_.list()->select(std::min(index, page_.list()->count() - 1));
    }
}

bool AnalyserTreeList::openSelectedSet()
{
    if (!hasItems() || controller_.currentNode() == nullptr) {
        return false;
    }
    const int level = currentLevel();
    // Both ids are read before closeLists() takes the list away.
    const uint32_t item = static_cast<uint32_t>(page_.list()->selectedItemId());
    const uint32_t current = controller_.currentNode()->id;
    set_.close();
    page_.closeLists();
    if (level == 1) {
        set_.openSet(item);
    } else if (level == 2) {
        set_.openSetAtMeasurement(current, item);
    }
    // True says that the list was left, not that a set is open. At level 0 or after a failed
    // opening there is none, which showActual() and checkSetLoaded() find out.
    return true;
}

void AnalyserTreeList::viewHistory()
{
    showBusyPause(MessagesTexts.Loading);
    // The result is not needed: without list items the set already shown stays open and its
    // history is taken. checkSetLoaded() covers the case of no set at all.
    openSelectedSet();
    controller_.openSetHistory();
    if (set_.checkSetLoaded()) {
        set_.showHistory();
    }
}

void AnalyserTreeList::viewActual()
{
    if (openSelectedSet()) {
        set_.showActual();
    }
}

// Expects an open list. The two result flags can differ, since one looks at the checked rows and
// the other at the selected row.
void AnalyserTreeList::describeForMenu(k6200::AnalyserMenu1State& menu) const
{
    const CSelectDialog& items = *page_.list();
    menu.level = currentLevel();
    menu.checkedHaveData = checkedHaveData();
    menu.selectedHasStoredResults
        = items.selectedIndex() >= 0 && controller_.childHasData(static_cast<uint32_t>(items.selectedItemId()));
}

void AnalyserTreeList::onMenuChoice(int32_t id)
{
    switch (id) {
    case 15:
        newItem();
        break;
    case 20:
        copyItem();
        break;
    case 21:
        renameItem();
        break;
    case 22:
        deleteItems();
        break;
    case 23:
        clearData();
        break;
    case 24:
        clearChecks();
        break;
    case 25:
        editNotices();
        break;
    case 26:
        exportSetsToRunup();
        break;
    case 28:
        viewActual();
        break;
    default:
        break;
    }
}

void AnalyserTreeList::fill()
{
    // Popups and the shown set are closed even when no list follows, as at a measurement.
    // openList() may refuse, so callers test page_.list() again before they select a row.
    page_.closePopups();
    set_.close();
    const k6200::TreeNode* current = controller_.currentNode();
    if (current == nullptr || current->kind() == k6200::NodeMeasurement || !page_.openList(listId_)) {
        return;
    }
    CSelectDialog& items = *page_.list();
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
        // On a route Enter measures from this level on, see startFromList(), so the button reads
        // Start.
        items.enterText = mode_.route ? &ButtonsTexts.Start : &ButtonsTexts.Ok;
        break;
    default:
        items.title = AnalyzerTexts.MeasList.str();
        items.flags.rightAllowed = false;
        items.enterText = mode_.route ? &ButtonsTexts.Start : &ButtonsTexts.Ok;
        break;
    }
    items.flags.escAllowed = true;
    // At the top Esc leaves the project, as onChoice() then returns false; below it goes one level
    // up.
    items.escText = controller_.isAtTop() ? &MenuTexts.CloseProject : &ButtonsTexts.Back;

    std::vector<k6200::TreeNode*> children;
    std::vector<uint8_t> checks;
    // The two vectors run in parallel: checks[c] belongs to children[c].
    controller_.childNodes(children, checks);
    const std::wstring notices = k6200::noticesFolderPath(projectFolder_, controller_.projectNameText());
    for (size_t c = 0; c < children.size(); ++c) {
        const k6200::TreeNode* child = children[c];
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
            // unique() drops only neighbouring duplicates, so the channels are sorted first: 2, 1,
            // 2 become 1, 2, and "2ch" is put behind the notes mark.
            std::sort(used.begin(), used.end());
            used.erase(std::unique(used.begin(), used.end()), used.end());
            if (!used.empty()) {
                value += printfText(std::wstring_view(L"%dch"), static_cast<int>(used.size()));
            }
        } else if (const k6200::MeasurementRecord* record = child->content.measurement()) {
            // Only a vibration measurement with exactly one channel gets the channel in front of
            // its name: the number text 3 and the name Abc give 3.Abc. Others keep the plain name.
            if (record->params.isVibrationType() && record->params.getChannelCount() == 1
                && record->params.getChannel1() != nullptr) {
                std::wstring number;
                writeChannelNumberText(number, record->params.getChannel1(), 0);
                label = number + L"." + label;
            }
        }
        // The node id goes in as the item id, which select() and checkedIds() rely on; row numbers
        // may change with a refill.
        const int index = items.addItem(label, static_cast<int32_t>(child->id), value);
        if (mode_.route) {
            items.setItemGlyph(index, k6200::routeCheckGlyph(checks[c]));
        }
    }
    page_.showList();
}

void AnalyserTreeList::select(uint32_t id)
{
    if (page_.list() != nullptr) {
        page_.list()->selectById(static_cast<int32_t>(id));
    }
}

void AnalyserTreeList::fillAt(int index)
{
    fill();
    selectClamped(index);
}

void AnalyserTreeList::selectClamped(int index)
{
    // clamp() needs a lower bound that is not above the upper one, so an empty list is left out.
    // An index of -1 from checkedIds() becomes row 0, and 5 with 4 rows becomes 3.
    if (page_.list() != nullptr && page_.list()->count() > 0) {
        page_.list()->select(std::clamp(index, 0, page_.list()->count() - 1));
    }
}

std::vector<uint32_t> AnalyserTreeList::checkedIds(int* firstIndex) const
{
    std::vector<uint32_t> ids;
    int first = -1;
    // Another list of the page gives no ids, since its items need not be tree nodes. The first row
    // is what callers hand to fillAt(), as the ids themselves may be gone by then.
    if (page_.list() != nullptr && page_.list()->id() == listId_) {
        for (int row : page_.list()->collectCheckedRows()) {
            first = first < 0 ? row : first;
            ids.push_back(static_cast<uint32_t>(page_.list()->item(row).id));
        }
    }
    if (firstIndex != nullptr) {
        *firstIndex = first;
    }
    return ids;
}

bool AnalyserTreeList::checkedHaveData() const
{
    for (uint32_t id : checkedIds()) {
        if (controller_.childHasData(id)) {
            return true;
        }
    }
    return false;
}

bool AnalyserTreeList::askItemName(const LocalizedText* prompt, std::wstring& name, bool inSet)
{
    // The test judges the typed name: false, after the message, keeps the dialog asking, true
    // accepts. It looks among the current level's children, or with inSet among the names in the
    // set.
    return nameprompt::askName(prompt, name, [&](const std::wstring& typed) {
        const bool exists = inSet ? controller_.setNameExists(typed) : controller_.childNameExists(typed);
        if (exists) {
            showMessage(printfText(std::wstring_view(CommonTexts.Exists.str()), typed));
        }
        return !exists;
    });
}

void AnalyserTreeList::newItem()
{
    const int level = currentLevel();
    // Level 2 is the last one that takes new children; they are measurements.
    if (level > 2 || controller_.currentNode() == nullptr) {
        return;
    }
    std::wstring name = controller_.uniqueChildName(mode_.levelWord(level + 1)->str());
    if (!askItemName(mode_.levelPrompt(level + 1), name, false)) {
        return;
    }
    k6200::TreeNode node = k6200::levelTemplate(level + 1);
    // The pointer leads into the local node, so the dialog edits that template in place. It is
    // null where the template holds no measurement, and no dialog comes then. The tree gets the
    // item only in addChild(), so Cancel in either dialog leaves it as it was.
    k6200::MeasurementRecord* record = node.content.measurement();
    if (record != nullptr && !defineMeasurement_(*record)) {
        return;
    }
    std::vector<std::wstring> errors;
    // The new item goes in with the selected row's id as its predecessor, or 0 when no row is
    // selected.
    const uint32_t after = page_.list() != nullptr && page_.list()->selectedIndex() >= 0
        ? static_cast<uint32_t>(page_.list()->selectedItemId())
        : 0;
    const k6200::TreeNode* added = controller_.addChild(name, after, record, errors);
    if (added == nullptr) {
        showMessageLines(MessagesTexts.CannotAddItem, errors);
        return;
    }
    const uint32_t id = added->id;
    fill();
    select(id);
    tellUnwrittenTree();
}

void AnalyserTreeList::tellUnwrittenTree() const
{
    // Called after the refill, so the list already shows the edited tree while the message tells
    // that the disc does not hold it.
    if (!controller_.treeWritten()) {
        showMessage(interfaceErrorText(InterfaceError::Write));
    }
}

void AnalyserTreeList::copyItem()
{
    const std::vector<uint32_t> ids = checkedIds();
    // Exactly one item can be copied; with none or several the command does nothing.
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
        // A copy by value, so the dialog changes the new item's definition and leaves the source
        // alone. For a node without a measurement the record stays empty and copyChild() gets
        // null.
        record = *measurement;
        record->measuredState = 0;
        record->statistics.markChanged();
        if (!defineMeasurement_(*record)) {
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
    fill();
    select(id);
    tellUnwrittenTree();
}

void AnalyserTreeList::renameItem()
{
    const std::vector<uint32_t> ids = checkedIds();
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
    // The rename itself happens inside the name test, so a refused name shows its errors and keeps
    // the dialog open. The old name is accepted without a rename, and the check below then skips
    // the refill.
    const bool renamed = nameprompt::askName(mode_.levelPrompt(static_cast<int>(node->kind())), name, [&](const std::wstring& typed) {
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
    fill();
    select(id);
    tellUnwrittenTree();
}

void AnalyserTreeList::deleteItems()
{
    int first = 0;
    const std::vector<uint32_t> ids = checkedIds(&first);
    std::vector<uint32_t> deletable;
    for (uint32_t id : ids) {
        const k6200::TreeNode* node = controller_.findChild(id);
        // On a route the items with external keys are left out; elsewhere they can be deleted like
        // the others. An id that is not found drops out too.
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
    // With some items left out the question gives the reason and the smaller number: 5 checked
    // with 2 held back asks about 3.
    if (deletable.size() < ids.size()) {
        yes = askYesNo(MessagesTexts.CannotDeleteQtxItems.str() + L"\n"
            + printfText(std::wstring_view(MessagesTexts.DeleteItems.str()), static_cast<int>(deletable.size())));
    } else {
        yes = askAboutItems(MessagesTexts.Delete, MessagesTexts.DeleteItems, ids.size(),
            treeNodeNameText(controller_.findChild(ids.front())));
    }
    if (!yes) {
        return;
    }
    // The first failure ends the loop, but the items before it are already deleted, so the list is
    // filled again in either case.
    for (uint32_t id : deletable) {
        std::vector<std::wstring> errors;
        if (!controller_.deleteChild(id, errors)) {
            showMessageLines(MessagesTexts.CannotDeleteItem, errors);
            break;
        }
    }
    // The row may no longer exist and is then clamped: of 5 rows with rows 3 and 4 deleted, row 3
    // becomes 2.
    fillAt(first);
    tellUnwrittenTree();
}

void AnalyserTreeList::clearData()
{
    int first = 0;
    const std::vector<uint32_t> ids = checkedIds(&first);
    // The empty test must come first, because front() on an empty vector is undefined.
    if (ids.empty()
        || !askAboutItems(MessagesTexts.Clear, MessagesTexts.ClearItems, ids.size(),
            treeNodeNameText(controller_.findChild(ids.front())))) {
        return;
    }
    // As in deleteItems(), a failure stops here and leaves the earlier items cleared.
    for (uint32_t id : ids) {
        std::vector<std::wstring> errors;
        if (!controller_.clearChildData(id, errors)) {
            showMessageLines(MessagesTexts.CannotClearItem, errors);
            break;
        }
    }
    fillAt(first);
    tellUnwrittenTree();
}

void AnalyserTreeList::clearChecks()
{
    int first = 0;
    // Unlike in clearData(), a failure does not end the loop, so the remaining items still get
    // their checks cleared.
    for (uint32_t id : checkedIds(&first)) {
        // Asked for no question, it reports nothing either.
        std::vector<std::wstring> errors;
        controller_.clearChildChecks(id, errors);
    }
    fillAt(first);
    tellUnwrittenTree();
}

void AnalyserTreeList::editNotices()
{
    // The notes belong to one item, so the command wants a selected row and no checks.
    if (!hasItems() || page_.list()->hasCheckedItems() || page_.list()->selectedIndex() < 0) {
        return;
    }
    const int index = page_.list()->selectedIndex();
    const auto id = static_cast<uint32_t>(page_.list()->selectedItemId());
    const std::wstring item = controller_.pathText() + L"/" + page_.list()->item(index).label;
    bool changed = false;
    page_.editNotices(k6200::noticesFilePathFor(projectFolder_, controller_.projectNameText(), id), item, changed);
    // The refill renews the row's notes mark, which depends on whether the notes file exists.
    fillAt(index);
    // The project is saved only after a change, and the failure is told from the save's own
    // result.
    if (changed && !controller_.saveProject()) {
        showMessage(interfaceErrorText(InterfaceError::Write));
    }
}

void AnalyserTreeList::exportSetsToRunup()
{
    const std::vector<uint32_t> ids = checkedIds();
    if (ids.empty() || controller_.project() == nullptr) {
        return;
    }
    const std::wstring target = modulecopy::moduleFolder(ModuleRunup);
    k6200::SetCopier copier;
    // The job takes the addresses of ids and target, so both locals have to live until run()
    // returns.
    copier.setJob(&ids, controller_.project(), &target);
    modulecopy::run(MenuAnalyzerTexts.ExportToRunup, copier);
}
