// Binding, measuring and storing a direction, the graphs below the mesh, and the settings.

#include <QTimerEvent>

#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/project/MeasurementSet.h"
#include "device/engine/MeasEngine.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "module/wex/model/Record.h"
#include "module/wex/model/SensorCheck.h"
#include "module/wex/model/WexException.h"
#include "module/wex/page/ScreenModulWEX.h"
#include "module/wex/page/WexDialog.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/WEXTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/ColourScheme.h"
#include "ui/model/MessageAnswers.h"
#include "ui/resources/GuiResources.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/MeasStatusPanel.h"
#include "ui/windows/WindowBases.h"

namespace {

// Eight ticks a second refresh the graph, the status panel and the countdown; the same tick
// notices that the engine has stopped, so the end of a run is seen up to about 125 ms late.
constexpr int runTimerMs = 125;

// The status bar row text of a key caption: its lines joined by blanks.
std::wstring oneLine(std::wstring text)
{
    for (wchar_t& c : text) {
        if (c == L'\n') {
            c = L' ';
        }
    }
    return text;
}

} // namespace

CGraphWnd* ScreenModulWEX::graphs() const { return graphs_.data(); }

bool ScreenModulWEX::graphsActive() const { return graphs_ && graphs_->isActive(); }

// The active flag lives in the graph window alone, set by setLayout; the mesh is active by
// exclusion, which also covers a page that has no graphs.
bool ScreenModulWEX::meshActive() const { return panel_ && view_ && !graphsActive(); }

bool ScreenModulWEX::freshResult() const
{
    if (!binder_) {
        return false;
    }
    k6200::DataBuffer& buffer = binder_->buffer();
    // startMeasurement hands this same buffer to the engine, so both flags are read together under
    // the buffer's lock.
    std::lock_guard lock(buffer);
    return buffer.hasResult && buffer.unsaved;
}

void ScreenModulWEX::createGraphs()
{
    // The old graph window holds a pointer to the buffer of the binder replaced below, so it has
    // to go before that binder does.
    deleteGraphs();
    std::unique_ptr<wex::Binder> made = wex::makeBinder(project_.measurementNode());
    if (!made) {
        binder_.reset();
        return;
    }
    if (binder_) {
        // The new buffer takes over how the old one was displayed, so rebuilding the binder does
        // not reset the user's view of the graph.
        made->buffer().copyViewSettings(binder_->buffer());
    }
    binder_ = std::move(made);
    // While this flag is up, storeBinderWindows writes the binder's windows back into the project.
    definitionDirty_ = true;
    auto* graphs = new CGraphWnd(this);
    graphs->addBufferGraph(&binder_->buffer());
    graphs_ = graphs;
    setLayout(layout_);
}

void ScreenModulWEX::deleteGraphs()
{
    // The QPointer turns null by itself once the window is deleted, and deleting a null pointer
    // does nothing, so repeated calls are harmless.
    delete graphs_.data();
}

void ScreenModulWEX::setLayout(int layout)
{
    layout_ = layout;
    const QRect area = viewArea();
    // QRect's bottom is the last row inside the area, hence the + 1 for the lower part. With top 0
    // and bottom 599 the middle is 299: the upper part takes rows 0 to 298, the lower one 301 rows
    // from 299 to 599, without gap or overlap.
    const int middle = (area.top() + area.bottom()) / 2;
    const QRect upper(area.left(), area.top(), area.width(), middle - area.top());
    const QRect lower(area.left(), middle, area.width(), area.bottom() + 1 - middle);
    const ColourScheme& scheme = GuiResources::instance().scheme();
    if (panel_) {
        panel_->setVisible(layout_ != GraphsOnly);
        panel_->setGeometry(layout_ == MeshOnly ? area : upper);
        if (layout_ != GraphsOnly) {
            // MeshOverGraphs and GraphsUnderMesh place both parts alike and differ only in which
            // one is active; the frame colour shows it for the mesh and setActive below for the
            // graphs.
            panel_->setFrameColor(scheme.graph[layout_ == GraphsUnderMesh ? ColourScheme::GraphNotSelected : ColourScheme::GraphSelected]);
        }
    }
    if (graphs_) {
        const QRect place = layout_ == GraphsOnly ? area : lower;
        graphs_->setVisible(layout_ != MeshOnly);
        graphs_->setClassHeights({ place.height(), place.height(), place.height(), place.height(), place.height() });
        graphs_->setGeometry(place);
        graphs_->setActive(layout_ == GraphsUnderMesh || layout_ == GraphsOnly);
        graphs_->layout();
        graphs_->reloadAll();
    }
    if (panel_) {
        panel_->update();
    }
    // Called last, when the active part is settled.
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulWEX::copyDefinitionToBinder()
{
    if (!binder_) {
        return;
    }
    k6200::DataBuffer& buffer = binder_->buffer();
    std::lock_guard lock(buffer);
    *binder_->node().content.measurement() = project_.definition();
    // The length is asked for only after the project's definition has been written into the
    // binder's node, and under the same lock, so that definition and buffer size change together.
    buffer.resize(static_cast<uint32_t>(binder_->params().getDataLength()));
}

void ScreenModulWEX::storeBinderWindows()
{
    if (definitionDirty_ && binder_) {
        // The outcome is ignored: a failed write is reported by guarded and the caller carries on.
        guarded([&] { project_.setWindows(binder_->params()); });
    }
}

void ScreenModulWEX::resetBinderResult()
{
    if (!binder_) {
        return;
    }
    {
        k6200::DataBuffer& buffer = binder_->buffer();
        std::lock_guard lock(buffer);
        buffer.hasResult = false;
        buffer.unsaved = false;
    }
    binder_->clearData();
    // A pending half turn belongs to the result just dropped and must not be applied to the next
    // one.
    phaseShift180_ = false;
    if (CGraph* graph = graphs_ ? graphs_->selectedGraph() : nullptr) {
        graph->setSubtitle({});
        graph->setFixedLabel(std::to_wstring(view_ ? view_->selectedDirection() : 0) + L" ");
    }
}

void ScreenModulWEX::bindDirection(int number)
{
    if (!binder_) {
        return;
    }
    if (number == 0 && view_) {
        number = view_->selectedDirection();
    }
    // The windows must reach the project first, because copyDefinitionToBinder then overwrites the
    // binder's definition with the project's and would discard them.
    storeBinderWindows();
    definitionDirty_ = true;
    resetBinderResult();
    copyDefinitionToBinder();
    if (graphs_) {
        graphs_->reloadAll();
    }
    // With the flag down storeBinderWindows does nothing, so binding one stored result after
    // another does not write the binder's parameters into the project; createGraphs and
    // prepareBinder raise it again.
    definitionDirty_ = false;
    if (CGraph* graph = graphs_ ? graphs_->selectedGraph() : nullptr) {
        graph->showAverages = number != project_.referenceDirection();
    }
    try {
        if (project_.hasResult(number)) {
            k6200::DataBuffer& buffer = binder_->buffer();
            std::lock_guard lock(buffer);
            project_.readResult(number, *binder_);
            // Reached only when reading succeeded. If readResult throws, the lock is released,
            // hasResult keeps the false from resetBinderResult and the error text becomes the
            // graph's subtitle instead of a message box. The unsaved flag stays down, so a result
            // read from the project never counts as fresh.
            buffer.hasResult = true;
            buffer.updateDerived();
        }
    } catch (const wex::Exception& e) {
        std::wstring text;
        writeInterfaceErrorText(e.code(), text);
        if (CGraph* graph = graphs_ ? graphs_->selectedGraph() : nullptr) {
            graph->setSubtitle(text);
        }
    }
    if (graphs_) {
        graphs_->reloadAll();
    }
}

// Does the same as bindDirection up to the reading of a stored result, but leaves definitionDirty_
// up, so windows changed from here on are written to the project at the next bind or when the
// settings are opened.
void ScreenModulWEX::prepareBinder()
{
    storeBinderWindows();
    definitionDirty_ = true;
    resetBinderResult();
    copyDefinitionToBinder();
    if (graphs_) {
        graphs_->reloadAll();
    }
}

bool ScreenModulWEX::sensorsAllowMeasuring()
{
    const k6200::InstrumentState& state = k6200::InstrumentState::instance();
    std::vector<k6200::SensorAC> stored;
    // If reading fails, the error is reported and the comparison runs with an empty list of stored
    // sensors.
    guarded([&] { stored = project_.sensors(); });
    wex::SensorChanges changes = wex::compareSensors(
        stored, binder_->params(), [&](int32_t channel) { return state.acSensor(channel); });
    // Errors offer no choice but to stop and hide any warnings; warnings alone leave the decision
    // to the user.
    if (!changes.errors.empty()) {
        CMsgDlg box(MessagesTexts.Error.str(), answer::StopMeas);
        box.setTextLines(changes.errors);
        box.runModal();
        return false;
    }
    if (!changes.warnings.empty()) {
        CMsgDlg box(MessagesTexts.Warning.str(), answer::RunMeas | answer::StopMeas);
        box.setTextLines(changes.warnings);
        return box.runModal() != static_cast<int>(answer::StopMeas);
    }
    return true;
}

void ScreenModulWEX::startMeasurement()
{
    if (isMeasuring() || !binder_ || startRefused()) {
        return;
    }
    Log::instance().print(0, L"Starting meas");
    k6200::InstrumentState::instance().resetUnitStatus();
    updateStatusBar();
    if (!sensorsAllowMeasuring() || !signalBoardReady()) {
        return;
    }
    // From here isMeasuring() is true, so each way out that does not leave a run going must clear
    // the engine again: clearRunObjects after a declined warning, onMeasurementFinished after a
    // failed start.
    setRunEngine(makeRunEngine());
    MeasEngine& engine = *runEngine();
    std::vector<std::wstring> errors;
    std::vector<std::wstring> warnings;
    int32_t status = 0;
    bool started = engine.open(makeRunInputs(), errors);
    engine.setUnitsStopMode(0);
    // The engine gets a pointer to the binder's own buffer, so binder_ must not be replaced until
    // the engine has been stopped and freed. Each step of this chain is skipped once an earlier
    // one has failed, and the collected errors are shown together below.
    started = started && engine.addBuffer(&binder_->buffer(), status, errors, warnings);
    if (started && !warnings.empty()) {
        CMsgDlg box(MessagesTexts.Warning.str(), answer::RunMeas | answer::StopMeas);
        box.setTextLines(warnings);
        if (box.runModal() == static_cast<int>(answer::StopMeas)) {
            // Nothing has been prepared yet and there is no panel, countdown or timer, so dropping
            // the run objects is enough.
            clearRunObjects();
            return;
        }
    }
    started = started && engine.prepare(errors);
    if (started) {
        askRecordAnalysisStart();
        createMeasStatusPanel(statusBar(), false);
        createCountDown(engine);
        started = engine.start();
    }
    if (!started) {
        showMessageLines(MessagesTexts.Error.str(), errors);
    } else {
        measureTimer_ = startTimer(runTimerMs);
        if (CMyStatusBar* bar = statusBar(); bar != nullptr && bar->rowCount() > 1) {
            bar->setRowText(L"", 1, CMyStatusBar::Left);
        }
    }
    selectDirection(view_ ? view_->selectedDirection() : 0);
    // Noted before the two paths part, since onMeasurementFinished resumes the animation by it.
    // After a failed start the animation has not been stopped here, and the isAnimating check
    // there keeps it from being started twice.
    animationWasRunning_ = view_ && view_->isAnimating();
    if (!started) {
        onMeasurementFinished();
        return;
    }
    if (animationWasRunning_) {
        stopAnimation();
    }
    updateSoftKeys();
}

// Only tells the devices to stop. The engine may still be running on return; the cleanup follows
// from timerEvent once isRunning() turns false.
void ScreenModulWEX::stopMeasurement()
{
    if (MeasEngine* engine = runEngine()) {
        engine->stopDevices(false);
    }
}

// Shared by finished runs and failed starts, so timer, panel and engine are each checked before
// use: a failed start has no timer and perhaps no panel.
void ScreenModulWEX::onMeasurementFinished()
{
    deleteCountDown();
    if (measureTimer_ != 0) {
        killTimer(measureTimer_);
        measureTimer_ = 0;
    }
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->finish();
        destroyMeasStatusPanel();
    }
    if (MeasEngine* engine = runEngine()) {
        // The engine has to let go of its devices and buffers before clearRunObjects drops it.
        engine->stopAndFreeAll();
    }
    clearRunObjects();
    checkBatteryLow();
    if (graphs_) {
        graphs_->reloadAll(true);
    }
    if (animationWasRunning_ && view_ && !view_->isAnimating()) {
        startAnimation();
    }
    // Keys and status bar come after the run objects are gone, because isMeasuring() goes by the
    // run engine.
    updateSoftKeys();
    updateStatusBar();
    Log::instance().print(0, L"Meas stopped");
}

void ScreenModulWEX::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != measureTimer_ || measureTimer_ == 0) {
        ScreenModulProject::timerEvent(event);
        return;
    }
    if (graphs_) {
        graphs_->refresh();
    }
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->refresh();
        if (panel->stopRequested()) {
            stopMeasurement();
        }
    }
    refreshCountDown(runEngine());
    if (runEngine() != nullptr && !runEngine()->isRunning()) {
        // Must stay the last step, as it kills this timer and drops the engine used above.
        onMeasurementFinished();
    }
}

void ScreenModulWEX::storeResult()
{
    if (!freshResult() || !view_) {
        return;
    }
    const bool turned = phaseShift180_;
    // The request is used up by this attempt, stored or not; after a failure the turn has to be
    // asked for again.
    phaseShift180_ = false;
    const k6200::MeasurementSet* setup = k6200::InstrumentState::instance().unitSetup(0);
    // A turned result is stored from a turned copy, and the binder turned only once that is
    // stored: a failed store leaves the result as it was measured.
    const bool stored = guarded([&] {
        // Held over copying, turning and storing, so that the data and the reference spectrum come
        // from one state of the buffer.
        std::lock_guard lock(binder_->buffer());
        std::unique_ptr<wex::Record> copy;
        if (turned) {
            copy = std::make_unique<wex::Record>(*binder_);
            wex::turnResult180(*copy);
        }
        project_.storeResult(view_->selectedDirection(), copy ? static_cast<const wex::IRecord&>(*copy) : *binder_,
            binder_->referenceSpectrum(), setup != nullptr ? *setup : k6200::MeasurementSet {});
    });
    if (!stored) {
        return;
    }
    if (turned) {
        // Brings the result on display in line with the turned copy now in the project.
        binder_->shiftPhase180();
    }
    {
        std::lock_guard lock(binder_->buffer());
        // Makes freshResult() false, so a second F2 does not store the same result again.
        binder_->buffer().unsaved = false;
    }
    applyProjectState();
    // Hands control back to the mesh for the next direction: GraphsUnderMesh becomes
    // MeshOverGraphs and GraphsOnly becomes MeshOnly.
    setLayout(layout_ == MeshOverGraphs || layout_ == GraphsUnderMesh ? MeshOverGraphs : MeshOnly);
}

void ScreenModulWEX::editSettings()
{
    // The dialog starts from the project's definition, so windows changed in the graph have to be
    // in it first.
    storeBinderWindows();
    if (CMyStatusBar* bar = statusBar(); bar != nullptr && bar->rowCount() > 1) {
        bar->setRowText(oneLine(WEXTexts.WEXSettings.str()), 1, CMyStatusBar::Left);
    }
    WexDialog dialog;
    dialog.setup(project_.viewSettings(), project_.definition());
    const bool saved = dialog.runParams();
    updateStatusBar();
    if (!saved) {
        return;
    }
    k6200::MeasurementRecord definition;
    dialog.getDefinition(definition, nullptr);
    const WexViewSettings& settings = dialog.viewSettings();
    if (definition.equals(project_.definition()) && settings.equals(project_.viewSettings())) {
        return;
    }
    // Stored results hold only for the parameters and reference direction they were measured with.
    // Changing just the animation frequency, say from 50 to 60, keeps them and asks nothing.
    const bool measurementsGo = !definition.params.equals(project_.definition().params)
        || settings.referenceDirection != project_.viewSettings().referenceDirection;
    if (measurementsGo && project_.dataFolderExists()
        && CMsgDlg(WEXTexts.ParamChanged.str(), answer::Yes | answer::No).runModal() != static_cast<int>(answer::Yes)) {
        return;
    }
    if (measurementsGo) {
        // Graphs before binder, as they point into its buffer.
        deleteGraphs();
        binder_.reset();
        BtnWindows::instance().setKeyCaptionsVisible(false);
    }
    guarded([&] { project_.setDefinitionAndSettings(definition, settings); });
    // Rebuilds what was dropped above, or makes graphs where there were none; otherwise the
    // present binder stays and is only refilled by prepareBinder.
    if (!graphs_) {
        createGraphs();
    }
    prepareBinder();
    applyProjectState();
    updateSoftKeys();
    updateStatusBar();
}
