/*
 * Prepares the engine for a run: trigger and stop modes, the buffers to measure, typed values and
 * the text export. While a graph container is present, the marked graphs decide what is measured;
 * without one, the active buffers of the controller do, and messages name the tree node in place
 * of a graph number. Each buffer is offered to the engine, and its warnings or refusal go to the
 * user, who may end the setup there. The steps are separate calls that share only the engine, the
 * controller, the mode and the container, which are held but not owned.
 */
#include "module/analyser/page/RunSetup.h"

#include <filesystem>
#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/files/PathText.h"
#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/project/TreeNode.h"
#include "core/result/ResultHeader.h"
#include "core/settings/GlobalSettings.h"
#include "core/util/Printf.h"
#include "device/engine/MeasEngine.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "module/analyser/model/AnalyserMode.h"
#include "module/analyser/model/AnalyserRunRules.h"
#include "module/analyser/model/AnalyzerController.h"
#include "platform/FsPath.h"
#include "text/format/ReturnedText.h"
#include "text/format/StatusText.h"
#include "text/format/TreeNodeNameText.h"
#include "text/format/UnitText.h"
#include "text/sections/AnalyzerTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/model/EnteredNumber.h"

namespace {

// A warning or refusal of one measurement: true when the user lets the run go on.
bool askRunMeas(const std::wstring& title, std::vector<std::wstring>& lines)
{
    // Only StopMeas stops the run; every other result of the dialog lets it go on. The lines are
    // cleared once the box has them, so the caller's list is empty afterwards.
    CMsgDlg box(title, answer::RunMeas | answer::StopMeas);
    box.setTextLines(lines);
    lines.clear();
    return box.runModal() != static_cast<int>(answer::StopMeas);
}

// Asks the value of a manual-entry measurement until it is a number or the user cancels.
void enterManualValue(const std::wstring& caption, k6200::DataBuffer& buffer)
{
    const std::wstring title = printfText(
        std::wstring_view(L"%s [%s]"), MessagesTexts.EnterValue.str(), unitText(buffer.currentParams->getUnit()));
    for (;;) {
        CTextEditDlg entry(title, {}, 0, {}, true, caption);
        // Cancel leaves the buffer as it was, with any earlier result still in it.
        if (entry.runModal() != 1) {
            return;
        }
        // Read the same whatever the user's locale: a decimal comma must not turn 2.5 into 2.
        const std::optional<double> value = parseEnteredNumber(entry.text());
        if (!value) {
            showMessage(MessagesTexts.InvalidValue);
            continue;
        }
        // Only a DataBufferStatic has a single value to fill. For another kind of buffer the typed
        // number is dropped and nothing is stored.
        auto* single = dynamic_cast<k6200::DataBufferStatic*>(&buffer);
        if (single == nullptr) {
            return;
        }
        // The lock covers both the value and the storing of the result, so a thread that takes the
        // same lock does not find the new value without its result.
        std::lock_guard lock(buffer);
        single->value = *value;
        ResultHeader header;
        // A buffer without a tree node is stored under node id 0.
        header.nodeId = buffer.getNode() != nullptr ? buffer.getNode()->id : 0;
        header.dataLength = static_cast<uint32_t>(buffer.currentParams->getDataLength());
        buffer.storeResult(header, true);
        return;
    }
}

} // namespace

RunSetup::RunSetup(
    MeasEngine& engine, k6200::AnalyzerController& controller, const k6200::AnalyserMode& mode, CGraphWnd* graphs)
    : engine_(engine)
    , controller_(controller)
    , mode_(mode)
    , graphs_(graphs)
{
}

std::vector<CGraph*> RunSetup::markedGraphs() const
{
    // Needs a graph container, as selectGraphOf does. Both are reached only from the branches that
    // have checked graphs_ for null.
    std::vector<CGraph*> graphs;
    graphs_->collectMarkedGraphs(graphs);
    return graphs;
}

void RunSetup::selectGraphOf(const k6200::DataBuffer* buffer)
{
    // Searches the graphs of the page and selects the first one showing the buffer; if none does,
    // the selection stays.
    for (int i = 0; i < graphs_->pageGraphCount(); ++i) {
        if (graphs_->graphAt(i)->dataBuffer() == buffer) {
            graphs_->select(i);
            return;
        }
    }
}

bool RunSetup::addBuffers()
{
    return graphs_ != nullptr ? addGraphBuffers() : addSetBuffers();
}

bool RunSetup::prepareTextExport()
{
    // What an earlier run wrote goes whether or not this one writes.
    const std::filesystem::path folder = platform::fsPath(k6200::pathJoin(k6200::PathTable::current().dataFolder, L"txt"));
    // Errors of removing and creating the folder are dropped. The one failure told to the user is
    // that of openValueFiles.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (!GlobalSettings::live().txtExport) {
        return true;
    }
    std::filesystem::create_directories(folder, ignored);
    if (!engine_.openValueFiles(platform::widePath(folder))) {
        showMessage(MessagesTexts.TxtExportError);
        return false;
    }
    return true;
}

void RunSetup::applyTriggerModes()
{
    MeasEngine* engine = &engine_;
    // A route sets both modes to 0 and returns, so neither the run-up nor the octave setting can
    // change them afterwards.
    if (mode_.route) {
        engine->setUnitsTriggerMode(0);
        engine->setUnitsStopMode(0);
        return;
    }
    if (mode_.runup) {
        engine->setUnitsStopModeFromStoreMode();
    } else {
        engine->setUnitsStopModeFromTrigger();
    }
    // Octave mode changes only the trigger mode and keeps the stop mode chosen just above. Outside
    // route and octave, the units' trigger mode is not touched here.
    if (mode_.octave) {
        engine->setUnitsTriggerMode(0);
    }
}

bool RunSetup::addGraphBuffers()
{
    const std::vector<CGraph*> marked = markedGraphs();
    if (marked.empty()) {
        return false;
    }
    bool skipMeasured = false;
    // The question comes up only when a route has both kinds among the marked graphs. If all or
    // none of them hold a result, there is nothing to choose and every marked graph is offered to
    // the engine.
    if (mode_.route) {
        bool withResult = false;
        bool withoutResult = false;
        for (const CGraph* graph : marked) {
            (graph->dataBuffer()->hasResult ? withResult : withoutResult) = true;
        }
        if (withResult && withoutResult) {
            CMsgDlg question(MessagesTexts.MeasureAllEmptyQuestion.str(), answer::MeasureAll | answer::MeasureEmpty);
            skipMeasured = question.runModal() == static_cast<int>(answer::MeasureEmpty);
        }
    }
    const int32_t unitCount = k6200::InstrumentState::instance().unitCount();
    bool goOn = true;
    // A StopMeas answer ends the loop through goOn. Buffers the engine accepted before that are
    // not taken back here.
    for (size_t i = 0; i < marked.size() && goOn; ++i) {
        k6200::DataBuffer* buffer = marked[i]->dataBuffer();
        if (skipMeasured && buffer->hasResult) {
            continue;
        }
        int32_t status = 0;
        std::vector<std::wstring> errors;
        std::vector<std::wstring> warnings;
        const bool accepted = engine_.addBuffer(buffer, status, errors, warnings);
        // The number counts all marked graphs, including those skipped as measured. If the first
        // of three is skipped, a warning about the next one still says 2.
        const int number = static_cast<int>(i) + 1;
        if (accepted && !warnings.empty()) {
            // The graph in question is selected before the box opens, so the user sees which one
            // the message is about.
            selectGraphOf(buffer);
            goOn = askRunMeas(printfText(std::wstring_view(L"%s (%s %d)"), MessagesTexts.Warning.str(),
                                  AnalyzerTexts.Graph.str(), number),
                warnings);
        } else if (!accepted) {
            // The text for the status goes in front of the engine's own error lines and so heads
            // the list.
            errors.insert(errors.begin(), returnedText(writeBufferErrorText, &status));
            // Some refusals, depending on the status and the number of units, open no box. The
            // graph is reloaded and the loop moves on, so they cannot stop the run.
            if (k6200::refusalShownOnlyInGraph(status, unitCount)) {
                marked[i]->Reload();
                continue;
            }
            selectGraphOf(buffer);
            goOn = askRunMeas(printfText(std::wstring_view(L"%s (%s %d)"), MessagesTexts.Error.str(),
                                  AnalyzerTexts.Graph.str(), number),
                errors);
        }
    }
    // Reached after a stop as well, so the graphs are reloaded whatever the user answered.
    graphs_->reloadAll();
    return goOn;
}

bool RunSetup::addSetBuffers()
{
    // With no graph to select, the tree node's name in the title tells which measurement is meant.
    // Here every refusal is asked about, and an empty set counts as success, whereas an empty
    // marking does not.
    std::vector<k6200::DataBuffer*> buffers;
    controller_.collectActiveBuffers(buffers);
    for (k6200::DataBuffer* buffer : buffers) {
        int32_t status = 0;
        std::vector<std::wstring> errors;
        std::vector<std::wstring> warnings;
        const bool accepted = engine_.addBuffer(buffer, status, errors, warnings);
        const std::wstring name = treeNodeNameText(buffer->getNode());
        if (accepted && !warnings.empty()) {
            if (!askRunMeas(printfText(std::wstring_view(L"%s (%s)"), MessagesTexts.Warning.str(), name), warnings)) {
                return false;
            }
        } else if (!accepted) {
            errors.insert(errors.begin(), returnedText(writeBufferErrorText, &status));
            if (!askRunMeas(printfText(std::wstring_view(L"%s (%s)"), MessagesTexts.Error.str(), name), errors)) {
                return false;
            }
        }
    }
    return true;
}

bool RunSetup::enterManualValues()
{
    // Starts true and falls at the first measurement that is not a manual entry, but the loop goes
    // on to ask the rest. With three marked and only the second manual, one value is asked and the
    // result is false. Cancelling an entry does not change the result.
    bool allManual = true;
    if (graphs_ != nullptr) {
        const std::vector<CGraph*> marked = markedGraphs();
        for (size_t i = 0; i < marked.size(); ++i) {
            k6200::DataBuffer* buffer = marked[i]->dataBuffer();
            if (!buffer->currentParams->isManualEntry()) {
                allManual = false;
                continue;
            }
            selectGraphOf(buffer);
            enterManualValue(printfText(std::wstring_view(L"%s (%s%d)"), treeNodeNameText(buffer->getNode()),
                                 AnalyzerTexts.Graph.str(), static_cast<int>(i) + 1),
                *buffer);
        }
        return allManual;
    }
    std::vector<k6200::DataBuffer*> buffers;
    controller_.collectActiveBuffers(buffers);
    for (k6200::DataBuffer* buffer : buffers) {
        if (!buffer->currentParams->isManualEntry()) {
            allManual = false;
            continue;
        }
        enterManualValue(treeNodeNameText(buffer->getNode()), *buffer);
    }
    return allManual;
}

