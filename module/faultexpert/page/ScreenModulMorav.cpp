/*
 * Runs the fault-source expert page in two stages: a speed detection, then the expert measurement
 * at the speed found. start(false) begins with the detection; when it ends, timerEvent calls
 * onMeasurementFinished, which calls start(true) if the speed is usable. When no detection can
 * start, the user enters the speed instead. speedDetectionPending_ tells the stages apart, and
 * expert_ carries the speed from one to the other.
 */
#include "module/faultexpert/page/ScreenModulMorav.h"

#include <QTimerEvent>

#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/settings/Config.h"
#include "core/settings/ModuleSettings.h"
#include "core/units/UnitConversion.h"
#include "device/engine/MeasEngine.h"
#include "device/ftdi/FtdiLibrary.h"
#include "device/usb/UsbUnitTable.h"
#include "module/faultexpert/model/MoravDecisions.h"
#include "module/common/page/ChannelSettingsDialog.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/ModulsTexts.h"
#include "text/sections/MoravTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/SettingsSave.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/MeasStatusPanel.h"

namespace {

constexpr int faultExpertTickMs = 125;

} // namespace

ScreenModulMorav::ScreenModulMorav()
    : ScreenModulMorav(FtdiLibrary::instance(), UsbUnitTable::instance())
{
}

ScreenModulMorav::ScreenModulMorav(FtdiDriver& driver, const UsbUnitTable& units)
    : ScreenModulChannelView(driver, units, { ModulsTexts.MORAV, MenuTexts.MoravSettings, MoravTexts.Settings })
{
}

ScreenModulMorav::~ScreenModulMorav()
{
    // The engine's threads write the expert's buffers: they end first.
    if (MeasEngine* engine = runEngine()) {
        engine->stopAndFreeAll();
    }
    clearRunObjects();
}

void ScreenModulMorav::onLeave()
{
    // The tick stops first, so that it cannot refresh a view that is about to be dropped.
    stopTick();
    if (MeasEngine* engine = runEngine()) {
        engine->stopAndFreeAll();
    }
    clearRunObjects();
    finishRunPanel();
    dropView();
    saveSettings([] { Config::instance().writeMoravChannel(); });
}

// The common end of a detection, an expert run and a failed start.
void ScreenModulMorav::onMeasurementFinished()
{
    stopTick();
    if (view()) {
        view()->refreshAll();
    }
    refreshPreview();
    finishRunPanel();
    bool detected = false;
    if (speedDetectionPending_) {
        // Cleared before anything else can run: if start(true) below fails, it comes back into
        // this method, which then takes the ordinary path and does not start again.
        speedDetectionPending_ = false;
        detected = finishSpeedDetection(expert_.tachoSpeed, expert_.speed);
    } else if (MeasEngine* engine = runEngine()) {
        engine->stopAndFreeAll();
    }
    // The detection's objects go before start(true) sets a new engine.
    clearRunObjects();
    checkBatteryLow();
    if (detected && moravDecisions::expertMayStart(expert_.tachoSpeed, expert_.speed)) {
        start(true);
    }
    updateSoftKeys();
    updateStatusBar();
    Log::instance().print(0, L"Meas stopped");
}

void ScreenModulMorav::timerEvent(QTimerEvent* event)
{
    if (!isTick(event)) {
        // The base watches the speed detection with its own run timer.
        if (speedDetectionPending_ && event->timerId() == runTimerId()) {
            if (MeasStatusPanel* panel = measStatusPanel()) {
                panel->refresh();
            }
            // A detection without an engine counts as ended, so the page cannot stay waiting for
            // it.
            if (runEngine() == nullptr || !runEngine()->isRunning()) {
                onMeasurementFinished();
            }
            return;
        }
        ScreenModulDiagnostic::timerEvent(event);
        return;
    }
    if (view()) {
        view()->refresh();
    }
    refreshPreview();
    refreshRunPanel();
    if (runEngine() != nullptr && !runEngine()->isRunning()) {
        onMeasurementFinished();
    }
}

// A reference into the live settings, so a change of channel takes effect there at once; onLeave
// writes it to the configuration.
uint8_t& ScreenModulMorav::channelSetting() const { return ModuleSettings::live().moravChannel; }

std::unique_ptr<ChannelSettingsDialog> ScreenModulMorav::makeSettingsDialog(uint8_t channel) const
{
    return std::make_unique<MoravDialog>(channel);
}

RunView* ScreenModulMorav::makeView()
{
    // A new view means a new node and an empty buffer, made before the view that shows them.
    // setup() leaves speed and tachoSpeed alone, so a detected speed outlives it.
    expert_.setup(channelSetting());
    return new WndMorav(expert_, this);
}

void ScreenModulMorav::start(bool speedKnown)
{
    if (isMeasuring() || startRefused()) {
        return;
    }
    Log::instance().print(0, L"Starting meas");
    k6200::InstrumentState::instance().resetUnitStatus();
    updateStatusBar();
    if (!speedKnown) {
        if (!signalBoardReady()) {
            endFailedStart();
            return;
        }
        // Stays set when the detection starts: timerEvent and onMeasurementFinished go by it.
        speedDetectionPending_ = true;
        std::vector<std::wstring> reasons;
        if (startSpeedDetection({ &expert_.node() }, reasons)) {
            updateSoftKeys();
            return;
        }
        speedDetectionPending_ = false;
        expert_.tachoSpeed = false;
        // A cancelled entry or a speed of 0 ends here without a run. With any other entry the
        // expert run follows directly.
        if (!enterSpeed(expert_.speed) || expert_.speed == 0.0) {
            return;
        }
    }
    if (!startExpertRun()) {
        endFailedStart();
        return;
    }
    updateSoftKeys();
}

bool ScreenModulMorav::startExpertRun()
{
    remakeView();
    setRunEngine(makeRunEngine());
    MeasEngine& engine = *runEngine();
    std::vector<std::wstring> errors;
    // Each refusal from here on returns false, and start() then cleans up through endFailedStart.
    if (!engine.open(makeRunInputs(), errors)) {
        showMessageLines(MessagesTexts.Error, errors);
        return false;
    }
    engine.setUnitsStopMode(1);
    engine.setUnitsTriggerMode(0);
    engine.setUnitsTriggerParam(0);
    int32_t status = 0;
    std::vector<std::wstring> warnings;
    if (!engine.addBuffer(&expert_.buffer(), status, errors, warnings)) {
        // A refusal is passed over when the channel's sensor gives g.
        const k6200::Unit g(k6200::UnitG, k6200::PrefixNone);
        const k6200::SensorAC* sensor = k6200::InstrumentState::instance().acSensor(expert_.channel());
        // Without a sensor, or with one whose unit does not convert to g, the refusal stands.
        if (sensor == nullptr || !k6200::unitsConvertible(&sensor->unit, &g, false, false)) {
            showMessageLines(MessagesTexts.Error, errors);
            return false;
        }
    }
    engine.setManualSpeed(expert_.speed);
    // A refusal passed over above may have left its text here, which must not appear among the
    // messages of prepare().
    errors.clear();
    if (!engine.prepare(errors)) {
        showMessageLines(MessagesTexts.Error, errors);
        return false;
    }
    askRecordAnalysisStart();
    createMeasStatusPanel(statusBar(), false);
    // The buffer is emptied before the start, because the engine's threads fill it afterwards.
    expert_.reset();
    window()->refreshAll();
    if (!engine.start()) {
        return false;
    }
    // Only a running engine gets the tick, which also notices the end of the run.
    startTick(faultExpertTickMs);
    return true;
}

void ScreenModulMorav::endFailedStart()
{
    // Without this, onMeasurementFinished would evaluate a detection that never ran. Cleared, it
    // stops and frees whatever engine was already set up.
    speedDetectionPending_ = false;
    onMeasurementFinished();
}
