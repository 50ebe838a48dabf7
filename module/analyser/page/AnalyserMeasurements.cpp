/*
 * Carries out the measurement commands of an analyser page: creating, copying, editing, deleting,
 * showing and exporting. Whether graphs() returns a window decides where a command works: on the
 * selected graph's buffer and its node, or on the selected row of the tree list through the
 * controller. New measurements start as a record copied from a template or from the selected node,
 * then pass through defineAndAdd, which asks for a name in route mode, runs the definition dialog
 * and stores the result. Paths that change the set end by calling tellUnwrittenTree on the tree
 * list.
 */
#include "module/analyser/page/AnalyserMeasurements.h"

#include "core/buffer/DataBuffer.h"
#include "core/files/PathText.h"
#include "core/instrument/InstrumentState.h"
#include "core/project/GraphViewSettings.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/DisplayUnits.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "module/analyser/model/AnalyserMenus.h"
#include "module/analyser/model/AnalyserMode.h"
#include "module/analyser/model/AnalyzerController.h"
#include "module/analyser/model/BasicKindDefinition.h"
#include "module/analyser/model/LevelTemplate.h"
#include "module/analyser/page/AnalyserSetView.h"
#include "module/analyser/page/AnalyserTreeList.h"
#include "module/analyser/page/GraphExports.h"
#include "module/common/model/MeasDefinitionEditor.h"
#include "module/common/page/CGraphDialog.h"
#include "text/format/SettingsEnumTexts.h"
#include "text/format/TreeNodeNameText.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MeasDlgTexts.h"
#include "text/sections/MenuMeasTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/SubtypesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/pages/Screen.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/CSelectDialog.h"

AnalyserMeasurements::AnalyserMeasurements(Screen& page, int treeListId, int kindsListId,
    k6200::AnalyzerController& controller, const k6200::AnalyserMode& mode, AnalyserTreeList& treeList,
    const AnalyserSetView& set)
    : page_(page)
    , treeListId_(treeListId)
    , kindsListId_(kindsListId)
    , controller_(controller)
    , mode_(mode)
    , treeList_(treeList)
    , set_(set)
{
}

// Asked anew at each use instead of being kept. Null means that there is no graph window, and the
// commands then turn to the tree list or do nothing.
CGraphWnd* AnalyserMeasurements::graphs() const
{
    return set_.graphs();
}

// Only gathers the state; analyserMenu3 decides which items appear and which are enabled. The ids
// it gives must match the cases in onMenuChoice. Without a graph window the selection counts as
// unusable and the export fields keep their defaults.
void AnalyserMeasurements::fillMenu(CDrwListBox& menu, bool historyView)
{
    k6200::AnalyserMenu3State s;
    s.historyView = historyView;
    s.singleMeasurementSet = controller_.isSingleMeasurementSet();
    s.usableSelection = graphs() && graphs()->graphHasFocus();
    if (graphs()) {
        GraphExports(*graphs()).offer(s);
    }
    for (const k6200::AnalyserMenuItem& item : k6200::analyserMenu3(mode_, s)) {
        menu.addTextItem(item.label->str(), item.id, item.enabled);
    }
}

void AnalyserMeasurements::onMenuChoice(int32_t id, bool historyView)
{
    // The export cases dereference graphs(), so this test has to come before the switch.
    if (!graphs()) {
        return;
    }
    switch (id) {
    case 1:
        newAdvanced();
        break;
    case 2:
        openKinds();
        break;
    case 3:
        copySelected();
        break;
    case 4:
        edit();
        break;
    case 5:
        deleteSelected();
        break;
    case 6:
        showInfo();
        break;
    case 7:
        GraphExports(*graphs()).exportUff(historyView);
        break;
    case 8:
        GraphExports(*graphs()).exportWav();
        break;
    case 9:
        GraphExports(*graphs()).exportCsv();
        break;
    case 10:
        GraphExports(*graphs()).exportMarkedCsv(controller_.titleText());
        break;
    default:
        break;
    }
}

// Offers some of the same commands under ids of its own and needs no graph window. Returns false
// for an id it does not handle, leaving that to the caller.
bool AnalyserMeasurements::onTreeMenuChoice(int32_t id)
{
    switch (id) {
    case 16:
        openKinds();
        return true;
    case 17:
        newAdvanced();
        return true;
    case 18:
        showInfo();
        return true;
    case 19:
        edit();
        return true;
    default:
        return false;
    }
}

void AnalyserMeasurements::openKinds()
{
    if (!page_.openSubList(kindsListId_)) {
        return;
    }
    // The sub list may be dereferenced only because openSubList has just succeeded.
    CSelectDialog& kinds = *page_.subList();
    kinds.title = SubtypesTexts.SelectSubtype.str();
    kinds.enterText = &ButtonsTexts.Ok;
    kinds.escText = &ButtonsTexts.Cancel;
    // Right shows the definition the kind would get.
    kinds.flags.rightProperties = true;
    // Both ends belong to the range. The kind itself serves as the item id, which is how
    // onKindChoice and showKindDefinition get it back.
    for (int kind = k6200::basicKindFirst; kind <= k6200::basicKindLast; ++kind) {
        kinds.addItem(subtypeText(kind), kind);
    }
    page_.showList();
    kinds.select(0);
}

// The list closes whatever the action was; only actions 1 and 4 go on to create a measurement.
void AnalyserMeasurements::onKindChoice(int action, int32_t kind)
{
    page_.closeSubList();
    if (action == 1 || action == 4) {
        newBasic(kind);
    }
}

// Builds the record from the same template and with the same fill as newBasic, so the two must
// change together. The record is local and the dialog's result is dropped, so nothing is created.
void AnalyserMeasurements::showKindDefinition()
{
    const CSelectDialog* kinds = page_.subList();
    k6200::MeasurementRecord record = *k6200::levelTemplate(3).content.measurement();
    // The index is tested first, so that no item id is asked for when nothing is selected.
    if (kinds->selectedIndex() >= 0
        && k6200::fillBasicKindDefinition(
            kinds->selectedItemId(), record.params, k6200::speedUnit(), GlobalSettings::live().unitsType == 1)) {
        CGraphDialog dialog(true);
        dialog.setDefinition(record, false, mode_.octave);
        dialog.runParams();
    }
}

void AnalyserMeasurements::newBasic(int kind)
{
    // A copy, so filling in the kind leaves the template's own record unchanged.
    k6200::MeasurementRecord record = *k6200::levelTemplate(3).content.measurement();
    if (!k6200::fillBasicKindDefinition(kind, record.params, k6200::speedUnit(), GlobalSettings::live().unitsType == 1)) {
        return;
    }
    std::wstring name;
    if (mode_.route) {
        const std::wstring prefix = subtypeText(kind);
        // With a set open the name must be unique among its measurements, otherwise among the
        // children of the current node. Outside route mode the name stays empty and is not asked
        // for.
        name = controller_.set() != nullptr ? controller_.uniqueMeasurementName(prefix) : controller_.uniqueChildName(prefix);
    }
    defineAndAdd(name, record, false);
}

void AnalyserMeasurements::newAdvanced()
{
    k6200::TreeNode node = k6200::levelTemplate(3);
    k6200::MeasurementRecord record = *node.content.measurement();
    const int32_t unitsType = GlobalSettings::live().unitsType;
    if (mode_.octave) {
        record.params.changeType(k6200::DataTypeOctaveSpectrum, unitsType);
        // The scale kind the octave graph gives its level axis.
        record.view.axisY = 2;
    }
    const k6200::InstrumentState& instrument = k6200::InstrumentState::instance();
    // Comes after the octave type is set, because the sensor units are looked up from the params
    // and must fit the final type. Only then can proposeOfferedUnit adjust the unit to the ones on
    // offer.
    record.params.resetUnit(instrument.sensorUnit(record.params), instrument.sensorUnit2(record.params), unitsType);
    k6200::MeasDefinitionEditor::proposeOfferedUnit(record.params, mode_.octave);
    std::wstring name;
    if (mode_.route) {
        name = controller_.set() != nullptr ? controller_.uniqueMeasurementName(MenuTexts.Meas.str())
                                            : controller_.uniqueChildName(MenuTexts.Meas.str());
    }
    // The view is passed on only in octave mode; without that flag add would drop the axis kind
    // set above.
    defineAndAdd(name, record, mode_.octave);
}

// Works on a selected graph only, as selectedBuffer gives null without a graph window. The view
// goes along, so the copy keeps the display settings of its source.
void AnalyserMeasurements::copySelected()
{
    const k6200::DataBuffer* buffer = selectedBuffer();
    const k6200::TreeNode* node = buffer != nullptr ? buffer->getNode() : nullptr;
    if (node == nullptr || node->content.measurement() == nullptr) {
        return;
    }
    std::wstring name;
    if (mode_.route) {
        name = controller_.uniqueMeasurementName(k6200::makeCopyName(treeNodeNameText(node)));
    }
    defineAndAdd(name, *node->content.measurement(), true);
}

// Takes the record by value, so the dialog and the resets below never touch the template or the
// measurement being copied. Cancelling the name or the definition ends it before anything is
// added.
void AnalyserMeasurements::defineAndAdd(std::wstring name, k6200::MeasurementRecord record, bool withView)
{
    // Without graphs a measurement can only go under a measuring place, with the tree list being
    // the list shown. The order of the tests keeps null pointers from being dereferenced.
    const bool onTree = !graphs() && page_.list() != nullptr && page_.list()->id() == treeListId_
        && controller_.currentNode() != nullptr && controller_.currentNode()->kind() == k6200::NodeMeasPlace;
    if (!graphs() && !onTree) {
        return;
    }
    if (mode_.route && !treeList_.askItemName(&MessagesTexts.EnterMeasName, name, graphs() != nullptr)) {
        return;
    }
    // A copy may come from a measurement that already has a result; the new one has to start as
    // not measured.
    record.measuredState = 0;
    record.statistics.markChanged();
    bool allChannels = false;
    if (!define(record, true, &allChannels)) {
        return;
    }
    const uint8_t* first = record.params.getChannel1();
    // Spreading over all channels needs a first channel in the definition. If all channels are
    // chosen but there is none, nothing is added.
    if (!allChannels || first == nullptr) {
        if (!allChannels) {
            add(record, name, withView);
        }
        return;
    }
    const int32_t count = k6200::InstrumentState::instance().channelCountFor(record.params);
    const bool pairs = record.params.getChannel2() != nullptr;
    // One measurement for each channel, or for each pair when the definition has a second channel.
    // With 5 channels, single ones give 0 to 4, while pairs give 0-1 and 2-3 and leave channel 4
    // out, since a pair needs c + 1 below the count.
    for (int32_t c = 0; c < count && (!pairs || c + 1 < count); c += pairs ? 2 : 1) {
        k6200::MeasurementRecord one = record;
        const auto a = static_cast<uint8_t>(c);
        one.params.setChannel1(&a);
        if (pairs) {
            const auto b = static_cast<uint8_t>(c + 1);
            one.params.setChannel2(&b);
        }
        if (!add(one, name, withView)) {
            // The first failure ends the series, so that the same error is not shown for each
            // channel; those already added stay.
            break;
        }
    }
}

// Without graphs it relies on defineAndAdd having checked that the tree list is shown, as
// page_.list() is used here untested. Returns false if nothing was added, which stops a series
// over channels.
bool AnalyserMeasurements::add(const k6200::MeasurementRecord& record, const std::wstring& name, bool withView)
{
    if (graphs()) {
        if (!graphs()->addMeasurement(record, name, withView ? &record.view : nullptr)) {
            return false;
        }
        controller_.setModified();
        treeList_.tellUnwrittenTree();
        return true;
    }
    std::vector<std::wstring> errors;
    // The new row goes after the selected one; 0 is passed when no row is selected.
    const uint32_t after = page_.list()->selectedIndex() >= 0 ? static_cast<uint32_t>(page_.list()->selectedItemId()) : 0;
    const k6200::TreeNode* node = controller_.addChild(name, after, &record, errors);
    if (node == nullptr) {
        showMessageLines(MessagesTexts.CannotAddItem, errors);
        return false;
    }
    // Kept before the list is refilled, so the new row is found by its id and the node pointer is
    // not needed any more.
    const uint32_t id = node->id;
    treeList_.fill();
    treeList_.select(id);
    treeList_.tellUnwrittenTree();
    return true;
}

// Returns false on cancel, with record and allChannels left as they were. allChannels may be null
// when the choice is not offered, as in edit.
bool AnalyserMeasurements::define(k6200::MeasurementRecord& record, bool offerAllChannels, bool* allChannels)
{
    page_.setLastStatusRow(MeasDlgTexts.EditMeasurement.str());
    CGraphDialog dialog;
    dialog.setDefinition(record, offerAllChannels, mode_.octave);
    if (!dialog.runParams()) {
        return false;
    }
    dialog.getDefinition(record, allChannels);
    return true;
}

// Finds the node for showInfo and edit: the selected graph's, or the selected row's when the tree
// list is at the places. It may be null or hold no measurement, so callers have to test both.
k6200::TreeNode* AnalyserMeasurements::infoNode() const
{
    if (graphs()) {
        const k6200::DataBuffer* buffer = selectedBuffer();
        return buffer != nullptr ? buffer->getNode() : nullptr;
    }
    if (treeList_.atPlaces() && page_.list()->selectedIndex() >= 0) {
        return controller_.findChild(static_cast<uint32_t>(page_.list()->selectedItemId()));
    }
    return nullptr;
}

void AnalyserMeasurements::showInfo()
{
    const k6200::TreeNode* node = infoNode();
    if (node == nullptr || node->content.measurement() == nullptr) {
        return;
    }
    page_.setLastStatusRow(MenuMeasTexts.Info.str());
    CGraphDialog dialog(true);
    dialog.setDefinition(*node->content.measurement(), false, mode_.octave);
    dialog.runParams();
}

void AnalyserMeasurements::edit()
{
    k6200::TreeNode* node = infoNode();
    if (node == nullptr || node->content.measurement() == nullptr) {
        return;
    }
    if (AnalyserTreeList::isQtxItem(*node)) {
        showMessage(MessagesTexts.CannotEditItem, MessagesTexts.CannotEditQtxItems);
        return;
    }
    // Edited as a copy, so cancelling the dialog leaves the node's own record alone.
    k6200::MeasurementRecord record = *node->content.measurement();
    if (!define(record, false, nullptr)) {
        return;
    }
    // Read before the change, as replacing the measurement may not leave the node pointer usable.
    const uint32_t id = node->id;
    if (graphs()) {
        graphs()->replaceMeasurement(id, record, !mode_.route);
        controller_.setModified();
    } else {
        controller_.setChildMeasurementRecord(id, record);
    }
    treeList_.tellUnwrittenTree();
}

// Null when there is no graph window, no selected graph or no buffer behind it.
k6200::DataBuffer* AnalyserMeasurements::selectedBuffer() const
{
    const CGraph* graph = graphs() != nullptr ? graphs()->selectedGraph() : nullptr;
    return graph != nullptr ? graph->dataBuffer() : nullptr;
}

void AnalyserMeasurements::deleteSelected()
{
    const k6200::DataBuffer* buffer = selectedBuffer();
    const k6200::TreeNode* node = buffer != nullptr ? buffer->getNode() : nullptr;
    if (node == nullptr) {
        return;
    }
    if (AnalyserTreeList::isQtxItem(*node)) {
        showMessage(MessagesTexts.CannotDeleteItem, MessagesTexts.CannotDeleteQtxItems);
        return;
    }
    if (CMsgDlg(MessagesTexts.DeleteMeas.str(), answer::YesNo).runModal() != static_cast<int>(answer::Yes)) {
        return;
    }
    // graphs() needs no test here: a node was found through selectedBuffer, which is possible only
    // with a graph window.
    graphs()->deleteSelected();
    controller_.setModified();
    treeList_.tellUnwrittenTree();
}
