/*
 * Takes a measurement run from its checks to its end. start() settles the speed, gives the screen
 * an engine, fills it with work and launches it; timer events then refresh the display, roll
 * continuous saving and notice that the engine has stopped. finish() takes the run down and
 * decides what follows, which can be start(true) again after a speed detection or for a batch's
 * next record. speedDetectionMode_ ties these together: while it is not 0, stop(), onTimer() and
 * finish() deal with a detection instead of a run.
 */
#include "module/analyser/page/AnalyserRun.h"

#include <algorithm>
#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/project/AnalyserProjectFolder.h"
#include "core/records/RecordBatch.h"
#include "core/result/ResultHeader.h"
#include "core/result/StoreTrigger.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/ModuleSettings.h"
#include "core/stream/InterfaceError.h"
#include "device/engine/MeasEngine.h"
#include "graph/CGraphWnd.h"
#include "module/analyser/model/AnalyserMode.h"
#include "module/analyser/model/AnalyserRunRules.h"
#include "module/analyser/model/AnalyzerController.h"
#include "module/analyser/page/AnalyserSetView.h"
#include "module/analyser/page/RunSetup.h"
#include "online/interface/OnlineInterface.h"
#include "online/interface/OnlineLink.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/DeviceMsgTexts.h"
#include "text/sections/ErrorTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/pages/ScreenModul.h"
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

AnalyserRun::AnalyserRun(ScreenModul& screen, AnalyserRunPage& page, AnalyserSetView& set,
    k6200::AnalyzerController& controller, const k6200::AnalyserMode& mode)
    : screen_(screen)
    , page_(page)
    , set_(set)
    , controller_(controller)
    , mode_(mode)
{
}

// Defined here because the header only declares OnlineInterface, and the unique_ptr needs the full
// type to delete it.
AnalyserRun::~AnalyserRun() = default;

bool AnalyserRun::isRunning() const
{
    // Tells whether an engine exists, not whether its devices still measure: it stays true from
    // setRunEngine until the engine is taken away again.
    return screen_.runEngine() != nullptr;
}

void AnalyserRun::start(bool continuation)
{
    // isRunning() comes first because checkStart resets the speed detection mode, which a
    // detection in progress still needs.
    if (isRunning() || !checkStart(continuation)) {
        return;
    }
    // A continuation must skip this block, or the restart after a detection could lead straight
    // into another detection.
    if (!continuation) {
        if (mode_.asksToSave()) {
            set_.askSaveData();
        }
        // There is no finish() here: the detection is now running, and its own end comes back
        // through finish().
        if (detectSpeedFirst()) {
            return;
        }
    }
    // From here on isRunning() is true, so each early exit below has to go through finish(), which
    // frees the engine. The reference taken next is dead after that call.
    screen_.setRunEngine(page_.newRunEngine());
    MeasEngine& engine = *screen_.runEngine();
    std::vector<std::wstring> errors;
    if (!engine.open(ScreenModul::makeRunInputs(), errors)) {
        showMessageLines(MessagesTexts.Error, errors);
        finish(false);
        return;
    }
    bool allManual = false;
    if (!setUpWork(engine, allManual)) {
        finish(false);
        return;
    }
    // An engine without work is no failure when all values were typed in, so allManual keeps the
    // message away. Typed values still waiting to be saved make the finish count as a completed
    // step.
    if (!engine.hasWork()) {
        if (!allManual) {
            showMessage(MessagesTexts.NoMeasurableGraph);
        }
        finish(controller_.anySaveRequest());
        return;
    }
    if (!prepareEngine(engine, errors) || !launch(engine)) {
        showMessageLines(MessagesTexts.Error, errors);
        finish(controller_.anySaveRequest());
    }
}

bool AnalyserRun::checkStart(bool continuation)
{
    speedDetectionMode_ = 0;
    // A continuation keeps the measured speed, since it may be the one a detection has just
    // stored.
    if (!continuation) {
        controller_.clearMeasuredSpeed();
    }
    if (screen_.startRefused()) {
        return false;
    }
    Log::instance().print(0, L"Starting meas");
    k6200::InstrumentState::instance().resetUnitStatus();
    screen_.updateStatusBar();
    // A continuation relies on the first start having passed these two checks.
    if (!continuation && (!page_.unitsReady() || !set_.checkSetLoaded())) {
        return false;
    }
    k6200::setAnalyserProjectFolder(controller_.projectPathText());
    return continuation || askAboutMeasuredData();
}

bool AnalyserRun::askAboutMeasuredData()
{
    // The suppression is a variable of the whole program, so one "always continue" holds for later
    // sets and runs until the program ends.
    if (!mode_.route || dataQuestionSuppressed || !controller_.anyMeasurementHasData()) {
        return true;
    }
    const LocalizedText& question
        = controller_.isSingleMeasurementSet() ? MessagesTexts.MeasContainsData : MessagesTexts.MeasPlaceContainsData;
    const int answer = CMsgDlg(question.str(), answer::Continue | answer::StopMeas | answer::AlwaysContinue).runModal();
    // StopMeas alone ends the start; any other result of the dialog lets it go on.
    if (answer == static_cast<int>(answer::StopMeas)) {
        return false;
    }
    if (answer == static_cast<int>(answer::AlwaysContinue)) {
        dataQuestionSuppressed = true;
    }
    return true;
}

bool AnalyserRun::detectSpeedFirst()
{
    std::vector<k6200::DataBuffer*> buffers;
    controller_.collectActiveBuffers(buffers);
    // The machine's speed has precedence: when it is missing and a Morav measurement also has
    // speed 0.0, mode 2 is chosen and mode 1 is not tried.
    if (controller_.hasMachineSpeedMode() && !controller_.hasMachineSpeed()) {
        speedDetectionMode_ = 2;
    } else if (hasMoravMeasurement(buffers) && controller_.speed() == 0.0) {
        speedDetectionMode_ = 1;
    }
    if (speedDetectionMode_ == 0) {
        return false;
    }
    double speed = controller_.speed();
    // Machine speed mode 2 goes straight to the entry dialog. Otherwise the dialog is the fallback
    // for a detection that could not start.
    if (speedDetectionMode_ == 2 && controller_.machineSpeedMode() == 2) {
        storeSpeed(speed, ScreenModul::enterSpeed(speed));
    } else {
        std::vector<const k6200::TreeNode*> nodes;
        for (const k6200::DataBuffer* buffer : buffers) {
            nodes.push_back(buffer->getNode());
        }
        std::vector<std::wstring> reasons;
        if (screen_.startSpeedDetection(nodes, reasons)) {
            screen_.updateSoftKeys();
            return true;
        }
        storeSpeed(speed, ScreenModul::enterSpeed(speed));
    }
    // Reset after storeSpeed, which reads the mode to choose between machine speed and measured
    // speed. Returning false lets start() go on with the run at once.
    speedDetectionMode_ = 0;
    return false;
}

bool AnalyserRun::setUpWork(MeasEngine& engine, bool& allManual)
{
    RunSetup setup(engine, controller_, mode_, set_.graphs());
    setup.applyTriggerModes();
    // The chain stops at the first step that fails, so no buffers are added when the tacho trigger
    // check refuses.
    if (!screen_.checkTachoTrigger() || !setup.addBuffers() || !setup.prepareTextExport()) {
        return false;
    }
    allManual = setup.enterManualValues();
    return true;
}

bool AnalyserRun::prepareEngine(MeasEngine& engine, std::vector<std::wstring>& errors)
{
    // The speed is read before the measured one is cleared; in the other order a speed just
    // detected could be lost to the engine.
    engine.setManualSpeed(controller_.speed());
    controller_.clearMeasuredSpeed();
    // The engine gets a plain pointer while onlineLink_ keeps the ownership, so the link has to
    // live longer than the engine.
    onlineLink_ = k6200::makeOnlineLink(controller_.projectNameText());
    engine.setOnlineCells(onlineLink_.get());
    return engine.prepare(errors);
}

bool AnalyserRun::launch(MeasEngine& engine)
{
    if (const k6200::MeasurementSet* setup = k6200::InstrumentState::instance().unitSetup(0)) {
        controller_.updateSetSetup(*setup);
    }
    screen_.askRecordAnalysisStart();
    // The trigger is armed before the engine starts, so the limits apply from the first data on.
    // closeRun disarms it.
    if (mode_.continuousSaving()) {
        const k6200::ContinuousSavingLimits limits = k6200::continuousSavingLimits(ModuleSettings::live().runup);
        StoreTrigger::instance().configure(true, limits.byteLimit, limits.interval, true);
    }
    if (CGraphWnd* graphs = set_.graphs()) {
        graphs->restartTrends();
    }
    createMeasStatusPanel(screen_.statusBar(), mode_.continuousSaving());
    screen_.createCountDown(engine);
    // On failure the panel, the count-down and the armed trigger are still in place; the finish()
    // call in start() removes them.
    if (!engine.start()) {
        return false;
    }
    // The timer follows a successful start because onTimer takes an engine that is not running for
    // the end of the run. At 125 ms it ticks eight times a second.
    runTimer_ = screen_.startTimer(runTimerMs);
    screen_.updateSoftKeys();
    return true;
}

void AnalyserRun::trigger()
{
    // Precondition: isRunning(), since the engine pointer is used directly.
    screen_.runEngine()->triggerNow();
}

// Asks the devices to stop but keeps the engine; that is freed when the run is closed.
void AnalyserRun::stop()
{
    MeasEngine* engine = screen_.runEngine();
    if (engine == nullptr) {
        return;
    }
    if (speedDetectionMode_ != 0) {
        engine->stopDevices(false);
        return;
    }
    // The batch is told before the devices, so it already knows of the stop when the end of this
    // record reaches runNextRecord.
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
    // The panel shows no measurement going on. If all units run freely the user just gets a notice
    // and the run continues; otherwise the devices are stopped below.
    if (engine->allUnitsFreeRunning()) {
        screen_.showRunNotice(DeviceMsgTexts.MeasNotComplet.str());
        return;
    }
    engine->stopDevices(mode_.continuousSaving());
}

bool AnalyserRun::onTimer(int timerId)
{
    // During a detection launch() has not run and runTimer_ is 0, so it is the screen's timer id
    // that lets the event through.
    if (timerId != runTimer_ && timerId != screen_.runTimerId()) {
        return false;
    }
    if (speedDetectionMode_ == 0) {
        rollContinuousSaving();
    }
    if (CGraphWnd* graphs = set_.graphs()) {
        graphs->refresh();
    }
    MeasEngine* engine = screen_.runEngine();
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->refresh();
        if (panel->stopRequested() && engine != nullptr) {
            engine->stopDevices(false);
        }
    }
    screen_.refreshCountDown(engine);
    // triggerKey_ holds what the soft keys last showed. Comparing with it avoids setting them
    // again on every tick.
    if (engine != nullptr && engine->anyUnitWaitsForTrigger() != triggerKey_) {
        screen_.updateSoftKeys();
    }
    // This comes last because the end of the measurement may free the engine, and the local
    // pointer must not be used after that.
    if (engine != nullptr && !engine->isRunning()) {
        screen_.onMeasurementFinished();
    }
    return true;
}

void AnalyserRun::rollContinuousSaving()
{
    MeasEngine* engine = screen_.runEngine();
    StoreTrigger& trigger = StoreTrigger::instance();
    if (!mode_.continuousSaving() || engine == nullptr || !trigger.fired()) {
        return;
    }
    // One lock spans closing the old save, opening the next and the acknowledgement, so others who
    // take it see a single step. Left unacknowledged, the trigger could fire again on the next
    // tick.
    engine->lock();
    controller_.stopContinuousSaving();
    controller_.startContinuousSaving();
    trigger.acknowledge();
    engine->unlock();
}

void AnalyserRun::finish(bool step)
{
    closeRun();
    // The detection is tested before the batch: one made for a batch record has to start that
    // record, not save it and open the next.
    if (speedDetectionMode_ != 0) {
        if (restartAfterDetection()) {
            return;
        }
    } else if (k6200::RecordBatch::running() != nullptr) {
        if (runNextRecord()) {
            return;
        }
    } else {
        // The results are reported and saved before onRunEnded, which may move the page on to the
        // next item.
        if (mode_.route && step && GlobalSettings::live().routeSave) {
            reportResults();
        }
        page_.onRunEnded(step);
    }
    screen_.updateSoftKeys();
    screen_.updateStatusBar();
}

void AnalyserRun::closeRun()
{
    screen_.repaint();
    screen_.deleteCountDown();
    if (runTimer_ != 0) {
        screen_.killTimer(runTimer_);
        runTimer_ = 0;
    }
    bool writeErrorTold = false;
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->finish(k6200::RecordBatch::running() != nullptr);
        // Read while the panel still exists, so that a write error it has already told is not
        // shown a second time.
        writeErrorTold = panel->model().endsOnWriteError();
        destroyMeasStatusPanel();
    }
    // A detection's engine is left alone here, as finishSpeedDetection has yet to deal with it.
    // For a run, the engine goes before the online link it points to.
    if (speedDetectionMode_ == 0 && screen_.runEngine() != nullptr) {
        screen_.runEngine()->stopAndFreeAll();
        screen_.setRunEngine(nullptr);
        onlineLink_.reset();
    }
    controller_.stopContinuousSaving();
    // Saving that failed as it stopped comes after the panel's messages, which cannot know it.
    StoreTrigger& trigger = StoreTrigger::instance();
    if (trigger.dataWriteFailed() && !writeErrorTold) {
        showMessage(interfaceErrorText(InterfaceError::Write));
    }
    trigger.configure(false, 0, 0, false);
    screen_.checkBatteryLow();
    if (CGraphWnd* graphs = set_.graphs()) {
        graphs->reloadAll(true);
    }
}

bool AnalyserRun::restartAfterDetection()
{
    bool found = false;
    double speed = 0.0;
    const bool known = screen_.finishSpeedDetection(found, speed);
    storeSpeed(speed, known);
    // The run restarts only if the kind of speed that was sought is now known: the machine's for
    // mode 2, the measured one for mode 1.
    const bool restart = (speedDetectionMode_ == 2 && controller_.hasMachineSpeed())
        || (speedDetectionMode_ == 1 && controller_.hasMeasuredSpeed());
    // Cleared whether or not a restart follows, so that the next finish() is not taken for the end
    // of a detection.
    speedDetectionMode_ = 0;
    if (restart) {
        start(true);
    }
    return restart;
}

bool AnalyserRun::runNextRecord()
{
    k6200::RecordBatch* batch = k6200::RecordBatch::running();
    // The results must be saved before openNext moves on to another record.
    set_.saveData();
    if (batch->openNext()) {
        screen_.onInputDeviceChanged();
        start(true);
        return true;
    }
    // The batch is deregistered once it has no further record; otherwise the next ordinary run
    // would end as one of its records.
    k6200::RecordBatch::setRunning(nullptr);
    showMessage(MessagesTexts.MultirecordDone);
    return false;
}

void AnalyserRun::reportResults()
{
    std::vector<k6200::DataBuffer*> buffers;
    controller_.collectActiveBuffers(buffers);
    k6200::RunResultNotes notes;
    for (k6200::DataBuffer* buffer : buffers) {
        // Each buffer is locked just while it is read, so no lock is held when the dialogs open.
        // The notes gather all buffers first: three overloaded ones give one overload message.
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
    set_.saveData();
}

void AnalyserRun::storeSpeed(double speed, bool found)
{
    // The mode picks the target, and found false clears it, so an older speed is not mistaken for
    // a new one. Mode 0 changes nothing.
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
