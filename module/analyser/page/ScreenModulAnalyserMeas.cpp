// The analyser page's measurement menu and the measurements it creates, shows and edits.

#include "core/buffer/DataBuffer.h"
#include "core/files/PathText.h"
#include "core/instrument/InstrumentState.h"
#include "core/project/GraphViewSettings.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/DisplayUnits.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "module/analyser/model/AnalyserMenus.h"
#include "module/analyser/model/BasicKindDefinition.h"
#include "module/analyser/model/LevelTemplate.h"
#include "module/analyser/page/GraphExports.h"
#include "module/analyser/page/ScreenModulAnalyser.h"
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
#include "ui/windows/CSelectDialog.h"

// The entries come from the mode and the state gathered here. Without graphs the selection is not
// usable and no export is offered by GraphExports.
void ScreenModulAnalyser::fillMenu3(CDrwListBox& menu)
{
    k6200::AnalyserMenu3State s;
    s.historyView = inHistoryView();
    s.singleMeasurementSet = controller_.isSingleMeasurementSet();
    s.usableSelection = graphs_ && graphs_->graphHasFocus();
    if (graphs_) {
        GraphExports(*graphs_).offer(s);
    }
    for (const k6200::AnalyserMenuItem& item : k6200::analyserMenu3(mode_, s)) {
        menu.addTextItem(item.label->str(), item.id, item.enabled);
    }
}

// Without graphs no entry does anything. Because of this early return, the delete and export
// branches can use graphs_ without a check of their own.
void ScreenModulAnalyser::onMenu3Choice(int, int32_t id, const std::wstring&)
{
    if (!graphs_) {
        return;
    }
    switch (id) {
    case 1:
        newAdvancedMeasurement();
        break;
    case 2:
        openSubtypeList();
        break;
    case 3:
        copyMeasurement();
        break;
    case 4:
        editMeas();
        break;
    case 5:
        deleteSelectedMeas();
        break;
    case 6:
        showMeasInfo();
        break;
    case 7:
        GraphExports(*graphs_).exportUff(inHistoryView());
        break;
    case 8:
        GraphExports(*graphs_).exportWav();
        break;
    case 9:
        GraphExports(*graphs_).exportCsv();
        break;
    case 10:
        GraphExports(*graphs_).exportMarkedCsv(controller_.titleText());
        break;
    default:
        break;
    }
}

// Each item carries its kind number as its id, so the choice and the Right key get the kind
// without a lookup table.
void ScreenModulAnalyser::openSubtypeList()
{
    if (!openSubList(BasicKindList)) {
        return;
    }
    CSelectDialog& kinds = *subList();
    kinds.title = SubtypesTexts.SelectSubtype.str();
    kinds.enterText = &ButtonsTexts.Ok;
    kinds.escText = &ButtonsTexts.Cancel;
    // Right shows the definition the kind would get.
    kinds.flags.rightProperties = true;
    for (int kind = k6200::basicKindFirst; kind <= k6200::basicKindLast; ++kind) {
        kinds.addItem(subtypeText(kind), kind);
    }
    showList();
    kinds.select(0);
}

bool ScreenModulAnalyser::onSubListRight()
{
    const CSelectDialog* kinds = subList();
    if (kinds == nullptr || kinds->id() != BasicKindList) {
        return ScreenModul::onSubListRight();
    }
    // A copy of the level 3 template, so filling in the kind never alters the template itself.
    k6200::MeasurementRecord record = *k6200::levelTemplate(3).content.measurement();
    // Nothing selected, or a kind that has no definition, shows no dialog; the key is consumed all
    // the same.
    if (kinds->selectedIndex() >= 0
        && k6200::fillBasicKindDefinition(
            kinds->selectedItemId(), record.params, k6200::speedUnit(), GlobalSettings::live().unitsType == 1)) {
        CGraphDialog dialog(true);
        dialog.setDefinition(record, false, mode_.octave);
        // The result is not read back, so whatever happens in the dialog creates no measurement.
        dialog.runParams();
    }
    return true;
}

// Starts from the template and lets the kind fill the parameters in the current speed unit and
// unit system. A kind without a definition ends here before the user is asked anything.
void ScreenModulAnalyser::newBasicMeasurement(int kind)
{
    k6200::MeasurementRecord record = *k6200::levelTemplate(3).content.measurement();
    if (!k6200::fillBasicKindDefinition(kind, record.params, k6200::speedUnit(), GlobalSettings::live().unitsType == 1)) {
        return;
    }
    std::wstring name;
    if (mode_.route) {
        const std::wstring prefix = subtypeText(kind);
        // The name has to be unique among the measurements of the open set or, with no set open,
        // among the children of the current tree node. Outside route mode it stays empty.
        name = controller_.set() != nullptr ? controller_.uniqueMeasurementName(prefix) : controller_.uniqueChildName(prefix);
    }
    defineAndAddMeasurements(name, record, false);
}

void ScreenModulAnalyser::newAdvancedMeasurement()
{
    k6200::TreeNode node = k6200::levelTemplate(3);
    k6200::MeasurementRecord record = *node.content.measurement();
    const int32_t unitsType = GlobalSettings::live().unitsType;
    if (mode_.octave) {
        // The type is changed before the unit is reset, since the sensor units below are looked up
        // from the finished parameters.
        record.params.changeType(k6200::DataTypeOctaveSpectrum, unitsType);
        // The scale kind the octave graph gives its level axis.
        record.view.axisY = 2;
    }
    const k6200::InstrumentState& instrument = k6200::InstrumentState::instance();
    record.params.resetUnit(instrument.sensorUnit(record.params), instrument.sensorUnit2(record.params), unitsType);
    // Runs last, because it adjusts the unit that resetUnit has just chosen.
    k6200::MeasDefinitionEditor::proposeOfferedUnit(record.params, mode_.octave);
    std::wstring name;
    if (mode_.route) {
        name = controller_.set() != nullptr ? controller_.uniqueMeasurementName(MenuTexts.Meas.str())
                                            : controller_.uniqueChildName(MenuTexts.Meas.str());
    }
    // The view is passed on only in octave mode, where the axis kind set above would otherwise be
    // lost.
    defineAndAddMeasurements(name, record, mode_.octave);
}

// Needs a selected curve whose node holds a measurement; otherwise nothing happens.
void ScreenModulAnalyser::copyMeasurement()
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
    // The record is passed by value, so the dialog edits a copy and the source measurement keeps
    // its definition. The view goes along, so the copy looks like its source.
    defineAndAddMeasurements(name, *node->content.measurement(), true);
}

// Common path of the new and copied measurements: name, definition dialog, then one measurement or
// one for each channel. Cancelling the name or the dialog adds nothing.
void ScreenModulAnalyser::defineAndAddMeasurements(std::wstring name, k6200::MeasurementRecord record, bool withView)
{
    // Without graphs, a measurement can only be added while the tree list is open on a measuring
    // place, whose children are the measurements.
    const bool onTree = !graphs_ && list() != nullptr && list()->id() == TreeList
        && controller_.currentNode() != nullptr && controller_.currentNode()->kind() == k6200::NodeMeasPlace;
    if (!graphs_ && !onTree) {
        return;
    }
    if (mode_.route && !treeList_.askItemName(&MessagesTexts.EnterMeasName, name, graphs_ != nullptr)) {
        return;
    }
    // A copied record brings its measured state along; it is reset because the new measurement has
    // no results yet.
    record.measuredState = 0;
    record.statistics.markChanged();
    bool allChannels = false;
    if (!runGraphDialog(record, true, &allChannels)) {
        return;
    }
    const uint8_t* first = record.params.getChannel1();
    // For all channels the definition must have a first channel to replace; without one, nothing
    // is added.
    if (!allChannels || first == nullptr) {
        if (!allChannels) {
            addMeasurement(record, name, withView);
        }
        return;
    }
    const int32_t count = k6200::InstrumentState::instance().channelCountFor(record.params);
    const bool pairs = record.params.getChannel2() != nullptr;
    // Pairs advance by two and need both channels: with 4 channels they are 0/1 and 2/3, with 3
    // channels just 0/1, as c = 2 would need channel 3. Single channels advance by one, so 3
    // channels give 0, 1 and 2.
    for (int32_t c = 0; c < count && (!pairs || c + 1 < count); c += pairs ? 2 : 1) {
        k6200::MeasurementRecord one = record;
        const auto a = static_cast<uint8_t>(c);
        one.params.setChannel1(&a);
        if (pairs) {
            const auto b = static_cast<uint8_t>(c + 1);
            one.params.setChannel2(&b);
        }
        // Stops at the first failure, so the user does not get the same message for each remaining
        // channel. Measurements already added stay.
        if (!addMeasurement(one, name, withView)) {
            break;
        }
    }
}

// Adds to the open graphs or, without them, as a child of the current tree node. False means that
// nothing was added.
bool ScreenModulAnalyser::addMeasurement(const k6200::MeasurementRecord& record, const std::wstring& name, bool withView)
{
    if (graphs_) {
        if (!graphs_->addMeasurement(record, name, withView ? &record.view : nullptr)) {
            return false;
        }
        controller_.setModified();
        return true;
    }
    std::vector<std::wstring> errors;
    // The new child goes in after the selected row; 0 is passed when no row is selected.
    const uint32_t after = list()->selectedIndex() >= 0 ? static_cast<uint32_t>(list()->selectedItemId()) : 0;
    const k6200::TreeNode* node = controller_.addChild(name, after, &record, errors);
    if (node == nullptr) {
        showMessageLines(MessagesTexts.CannotAddItem, errors);
        return false;
    }
    // The id is kept because the list is filled again before the new row can be selected by it.
    const uint32_t id = node->id;
    treeList_.fill();
    // Selecting the new row also makes it the insert position of the next call, so measurements
    // added for several channels follow each other in channel order.
    treeList_.select(id);
    return true;
}

// The record changes only when the dialog is confirmed. allChannels may be null, as editMeas
// passes it when the choice is not offered.
bool ScreenModulAnalyser::runGraphDialog(k6200::MeasurementRecord& record, bool offerAllChannels, bool* allChannels)
{
    setLastStatusRow(MeasDlgTexts.EditMeasurement.str());
    CGraphDialog dialog;
    dialog.setDefinition(record, offerAllChannels, mode_.octave);
    if (!dialog.runParams()) {
        return false;
    }
    dialog.getDefinition(record, allChannels);
    return true;
}

// Finds the node that info and editing work on: that of the selected curve while graphs are open,
// else the selected row of the tree list at the places level. Null when neither gives one, which
// both callers check.
k6200::TreeNode* ScreenModulAnalyser::infoNode() const
{
    if (graphs_) {
        const k6200::DataBuffer* buffer = selectedBuffer();
        return buffer != nullptr ? buffer->getNode() : nullptr;
    }
    if (treeList_.atPlaces() && list()->selectedIndex() >= 0) {
        return controller_.findChild(static_cast<uint32_t>(list()->selectedItemId()));
    }
    return nullptr;
}

// Shows the definition of the node without reading anything back, so the measurement stays as it
// is.
void ScreenModulAnalyser::showMeasInfo()
{
    const k6200::TreeNode* node = infoNode();
    if (node == nullptr || node->content.measurement() == nullptr) {
        return;
    }
    setLastStatusRow(MenuMeasTexts.Info.str());
    CGraphDialog dialog(true);
    dialog.setDefinition(*node->content.measurement(), false, mode_.octave);
    dialog.runParams();
}

void ScreenModulAnalyser::editMeas()
{
    k6200::TreeNode* node = infoNode();
    if (node == nullptr || node->content.measurement() == nullptr) {
        return;
    }
    // Refused before the dialog opens, so the user does not enter changes that cannot be kept.
    if (AnalyserTreeList::isQtxItem(*node)) {
        showMessage(MessagesTexts.CannotEditItem, MessagesTexts.CannotEditQtxItems);
        return;
    }
    // The dialog works on a copy; cancelling leaves the node's record untouched.
    k6200::MeasurementRecord record = *node->content.measurement();
    if (!runGraphDialog(record, false, nullptr)) {
        return;
    }
    const uint32_t id = node->id;
    if (graphs_) {
        // With graphs open the change goes through them, so that the curve on screen and its node
        // stay in step, and the project is marked as modified here. Without graphs the controller
        // writes the record to the child.
        graphs_->replaceMeasurement(id, record, !mode_.route);
        controller_.setModified();
    } else {
        controller_.setChildMeasurementRecord(id, record);
    }
}

// Works on the selected curve only. Items refused by isQtxItem are turned away before the
// question, and any answer but Yes keeps the measurement.
void ScreenModulAnalyser::deleteSelectedMeas()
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
    graphs_->deleteSelected();
    // Marks the project only after the deletion, so a refused or declined request does not make it
    // count as changed.
    controller_.setModified();
}
