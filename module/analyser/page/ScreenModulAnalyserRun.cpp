// The analyser page's measurement run: the start with its checks, the timer while it runs, the
// end, the speed detection before it and the route's steps from point to point.

#include <QTimerEvent>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/instrument/InstrumentState.h"
#include "core/files/PathText.h"
#include "core/log/Log.h"
#include "core/paths/PathTable.h"
#include "core/project/AnalyserProjectFolder.h"
#include "core/records/RecordBatch.h"
#include "core/result/ResultHeader.h"
#include "core/result/StoreTrigger.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/ModuleSettings.h"
#include "core/util/Printf.h"
#include "device/engine/MeasEngine.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "online/interface/OnlineInterface.h"
#include "online/interface/OnlineLink.h"
#include "module/analyser/model/AnalyserRunRules.h"
#include "platform/FsPath.h"
#include "module/analyser/page/RunSetup.h"
#include "module/analyser/page/ScreenModulAnalyser.h"
#include "text/format/TreeNodeNameText.h"
#include "text/format/UnitText.h"
#include "text/sections/AnalyzerTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/DeviceMsgTexts.h"
#include "text/sections/ErrorTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/model/EnteredNumber.h"
#include "ui/windows/CSelectDialog.h"
#include "ui/windows/MeasStatusPanel.h"

namespace {

// "Always\nContinue" answered the question about measured data: it is not asked again.
bool dataQuestionSuppressed = false;

bool hasMoravMeasurement(const std::vector<k6200::DataBuffer*>& buffers)
{
    return std::any_of(buffers.begin(), buffers.end(),
        [](const k6200::DataBuffer* buffer) { return buffer->dataType() == k6200::DataTypeMorav; });
}

} // namespace

bool ScreenModulAnalyser::onEnterKey()
{
    using Action = k6200::AnalyserPageState::Action;
    if (closeRunWindows()) {
        return true;
    }
    Action action = state().onKey(k6200::AnalyserPageState::Key::Enter);
    if (action == Action::Trigger) {
        runEngine()->triggerNow();
        return true;
    }
    if (action == Action::NotHandled) {
        return false;
    }
    if (action == Action::Start && !inActualView()) {
        if (!showActualGraphs()) {
            return true;
        }
        // The actual graphs may offer the next point.
        action = state().onKey(k6200::AnalyserPageState::Key::Enter);
    }
    if (action == Action::StartNext) {
        startNext();
    } else {
        startMeasurement(false);
    }
    return true;
}

void ScreenModulAnalyser::startMeasurement(bool continuation)
{
    if (isMeasuring()) {
        return;
    }
    speedDetectionMode_ = 0;
    if (!continuation) {
        controller_.clearMeasuredSpeed();
    }
    if (checkBatteryLow()) {
        return;
    }
    Log::instance().print(0, L"Starting meas");
    k6200::InstrumentState::instance().resetUnitStatus();
    updateStatusBar();
    if (!continuation && (!signalBoardReady() || !checkSetLoaded())) {
        return;
    }
    k6200::setAnalyserProjectFolder(controller_.projectPathText());
    if (mode_.route && !continuation && !dataQuestionSuppressed && controller_.anyMeasurementHasData()) {
        const LocalizedText& question
            = controller_.isSingleMeasurementSet() ? MessagesTexts.MeasContainsData : MessagesTexts.MeasPlaceContainsData;
        const int answer = CMsgDlg(question.str(), answer::Continue | answer::StopMeas | answer::AlwaysContinue).runModal();
        if (answer == static_cast<int>(answer::StopMeas)) {
            return;
        }
        if (answer == static_cast<int>(answer::AlwaysContinue)) {
            dataQuestionSuppressed = true;
        }
    }
    if (!continuation) {
        if (mode_.asksToSave()) {
            askSaveData();
        }
        std::vector<k6200::DataBuffer*> buffers;
        controller_.collectActiveBuffers(buffers);
        if (controller_.hasMachineSpeedMode() && !controller_.hasMachineSpeed()) {
            speedDetectionMode_ = 2;
        } else if (hasMoravMeasurement(buffers) && controller_.speed() == 0.0) {
            speedDetectionMode_ = 1;
        }
        if (speedDetectionMode_ != 0) {
            double speed = controller_.speed();
            if (speedDetectionMode_ == 2 && controller_.machineSpeedMode() == 2) {
                storeSpeed(speed, enterSpeed(speed));
            } else {
                std::vector<const k6200::TreeNode*> nodes;
                for (const k6200::DataBuffer* buffer : buffers) {
                    nodes.push_back(buffer->getNode());
                }
                std::vector<std::wstring> reasons;
                if (startSpeedDetection(nodes, reasons)) {
                    updateSoftKeys();
                    return;
                }
                storeSpeed(speed, enterSpeed(speed));
            }
            speedDetectionMode_ = 0;
        }
    }
    setRunEngine(makeRunEngine());
    MeasEngine& engine = *runEngine();
    std::vector<std::wstring> errors;
    if (!engine.open(errors)) {
        showMessageLines(MessagesTexts.Error, errors);
        finishMeasurement(false);
        return;
    }
    RunSetup setup(engine, controller_, mode_, graphs_.data());
    setup.applyTriggerModes();
    if (!checkTachoTrigger() || !setup.addBuffers() || !setup.prepareTextExport()) {
        finishMeasurement(false);
        return;
    }
    const bool allManual = setup.enterManualValues();
    if (!engine.hasWork()) {
        if (!allManual) {
            showMessage(MessagesTexts.NoMeasurableGraph);
        }
        finishMeasurement(controller_.anySaveRequest());
        return;
    }
    engine.setManualSpeed(controller_.speed());
    controller_.clearMeasuredSpeed();
    onlineLink_ = k6200::makeOnlineLink(controller_.projectNameText());
    engine.setOnlineCells(onlineLink_.get());
    if (!engine.prepare(errors)) {
        showMessageLines(MessagesTexts.Error, errors);
        finishMeasurement(controller_.anySaveRequest());
        return;
    }
    if (const k6200::MeasurementSet* setup = k6200::InstrumentState::instance().unitSetup(0)) {
        controller_.updateSetSetup(*setup);
    }
    askRecordAnalysisStart();
    if (mode_.continuousSaving()) {
        const k6200::ContinuousSavingLimits limits = k6200::continuousSavingLimits(ModuleSettings::live().runup);
        StoreTrigger::instance().configure(true, limits.byteLimit, limits.interval, true);
    }
    if (graphs_) {
        graphs_->restartTrends();
    }
    createMeasStatusPanel(statusBar(), mode_.continuousSaving());
    createCountDown();
    if (!engine.start()) {
        showMessageLines(MessagesTexts.Error, errors);
        finishMeasurement(controller_.anySaveRequest());
        return;
    }
    runTimer_ = startTimer(runTimerMs);
    updateSoftKeys();
}

void ScreenModulAnalyser::storeSpeed(double speed, bool found)
{
    if (speedDetectionMode_ == 2) {
        if (found) {
            controller_.setMachineSpeed(speed);
        } else {
            controller_.clearMachineSpeed();
        }
    } else if (speedDetectionMode_ == 1) {
        if (found) {
            controller_.setMeasuredSpeed(speed);
        } else {
            controller_.clearMeasuredSpeed();
        }
    }
}

void ScreenModulAnalyser::stopMeasurement()
{
    MeasEngine* engine = runEngine();
    if (engine == nullptr) {
        return;
    }
    if (speedDetectionMode_ != 0) {
        engine->stopDevices(false);
        return;
    }
    if (k6200::RecordBatch* batch = k6200::RecordBatch::running()) {
        batch->requestStop();
        engine->stopDevices(false);
        return;
    }
    const MeasStatusPanel* panel = measStatusPanel();
    if (panel != nullptr && panel->isRunning()) {
        engine->stopDevices(mode_.continuousSaving());
        return;
    }
    if (engine->allUnitsFreeRunning()) {
        showRunNotice(DeviceMsgTexts.MeasNotComplet.str());
        return;
    }
    engine->stopDevices(mode_.continuousSaving());
}

void ScreenModulAnalyser::onMeasurementFinished()
{
    finishMeasurement(true);
    Log::instance().print(0, L"Meas stopped");
}

void ScreenModulAnalyser::rollContinuousSaving()
{
    MeasEngine* engine = runEngine();
    StoreTrigger& trigger = StoreTrigger::instance();
    if (!mode_.continuousSaving() || engine == nullptr || !trigger.fired()) {
        return;
    }
    engine->lock();
    controller_.stopContinuousSaving();
    controller_.startContinuousSaving();
    trigger.acknowledge();
    engine->unlock();
}

void ScreenModulAnalyser::finishMeasurement(bool step)
{
    repaint();
    deleteCountDown();
    if (runTimer_ != 0) {
        killTimer(runTimer_);
        runTimer_ = 0;
    }
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->finish(k6200::RecordBatch::running() != nullptr);
        destroyMeasStatusPanel();
    }
    const bool detection = speedDetectionMode_ != 0;
    if (!detection && runEngine() != nullptr) {
        runEngine()->stopAndFreeAll();
        setRunEngine(nullptr);
        onlineLink_.reset();
    }
    controller_.stopContinuousSaving();
    StoreTrigger::instance().configure(false, 0, 0, false);
    checkBatteryLow();
    if (graphs_) {
        graphs_->reloadAll(true);
    }
    if (detection) {
        bool found = false;
        double speed = 0.0;
        const bool known = finishSpeedDetection(found, speed);
        storeSpeed(speed, known);
        const bool restart = (speedDetectionMode_ == 2 && controller_.hasMachineSpeed())
            || (speedDetectionMode_ == 1 && controller_.hasMeasuredSpeed());
        speedDetectionMode_ = 0;
        if (restart) {
            startMeasurement(true);
            return;
        }
    } else if (k6200::RecordBatch* batch = k6200::RecordBatch::running()) {
        saveData();
        if (batch->openNext()) {
            onInputDeviceChanged();
            startMeasurement(true);
            return;
        }
        k6200::RecordBatch::setRunning(nullptr);
        showMessage(MessagesTexts.MultirecordDone);
    } else {
        if (mode_.route && step && GlobalSettings::live().routeSave) {
            reportRunResults();
        }
        if (list() != nullptr && list()->id() == TreeList) {
            controller_.closeSet();
            const int index = list()->selectedIndex();
            treeList_.fill();
            if (list() != nullptr && list()->count() > 0) {
                list()->select(std::min(index + (step ? 1 : 0), list()->count() - 1));
            }
        }
    }
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulAnalyser::reportRunResults()
{
    std::vector<k6200::DataBuffer*> buffers;
    controller_.collectActiveBuffers(buffers);
    k6200::RunResultNotes notes;
    for (k6200::DataBuffer* buffer : buffers) {
        std::lock_guard lock(*buffer);
        if (buffer->hasResult && buffer->saveThis) {
            notes.add(buffer->header.status, buffer->header.speed);
        }
    }
    if (notes.overload) {
        CMsgDlg(ErrorTexts.Overload.str(), answer::OkCancel).runModal();
    }
    if (const LocalizedText* speed = notes.speedMessage()) {
        CMsgDlg(speed->str(), answer::OkCancel).runModal();
    }
    saveData();
}

void ScreenModulAnalyser::startNext()
{
    const k6200::TreeNode* current = controller_.currentNode();
    const k6200::TreeNode* place = controller_.setNode();
    if (!graphs_ || current == nullptr || place == nullptr) {
        return;
    }
    const bool atMeasurements = current->kind() == k6200::NodeMeasPlace;
    const uint32_t after = atMeasurements ? selectedNodeId() : place->id;
    const uint32_t placeId = place->id;
    uint32_t next = 0;
    if (!controller_.nextActiveChild(after, next)) {
        closeGraphSet();
        controller_.closeSet();
        const uint32_t former = current->id;
        goUpLevel();
        treeList_.fill();
        treeList_.select(former);
        return;
    }
    if (mode_.asksToSave()) {
        askSaveData();
    }
    deleteGraphs();
    controller_.closeSet();
    const bool opened = atMeasurements ? openSetAtMeasurement(placeId, next) : openSet(next);
    bool sensorsShown = false;
    if (opened && showActualGraphs(&sensorsShown) && !sensorsShown) {
        startMeasurement(false);
    }
}

void ScreenModulAnalyser::startFromList()
{
    if (!mode_.route) {
        closeLists();
        showActualGraphs();
        return;
    }
    if (GlobalSettings::live().routeGraphVisibility) {
        closeLists();
        bool sensorsShown = false;
        if (showActualGraphs(&sensorsShown) && !sensorsShown) {
            startMeasurement(false);
        }
        return;
    }
    if (!routeCheckDone_ && checkRouteSettings()) {
        controller_.closeSet();
        return;
    }
    startMeasurement(false);
}
