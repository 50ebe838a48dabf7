/*
 * Runs the lubrication measurement: starting opens an engine, hands it the measurement's buffers
 * and starts a tick that refreshes the window until the engine stops. The engine writes into
 * buffers owned by the measurement, and the window refers to that measurement, so teardown goes
 * engine first, then window, then measurement. A normal end and a failed start both finish in
 * onMeasurementFinished, which leaves the page ready for another run.
 */
#include "module/lubrication/page/ScreenModulLubri.h"

#include <QTimerEvent>

#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/settings/Config.h"
#include "core/settings/ModuleSettings.h"
#include "device/engine/MeasEngine.h"
#include "device/ftdi/FtdiLibrary.h"
#include "device/usb/UsbUnitTable.h"
#include "module/common/page/ChannelSettingsDialog.h"
#include "text/sections/LubriTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/ModulsTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/SettingsSave.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/MeasStatusPanel.h"

namespace {

// Eight looks at the buffers per second; the window redraws only when a new level has come.
constexpr int lubricationTickMs = 125;

} // namespace

ScreenModulLubri::ScreenModulLubri()
    : ScreenModulLubri(FtdiLibrary::instance(), UsbUnitTable::instance())
{
}

ScreenModulLubri::ScreenModulLubri(FtdiDriver& driver, const UsbUnitTable& units)
    : ScreenModulChannelView(driver, units, { ModulsTexts.Lubri, MenuTexts.LubriSettings, LubriTexts.Settings })
{
}

ScreenModulLubri::~ScreenModulLubri()
{
    // The engine's threads write the measurement's buffers: they end first.
    if (MeasEngine* engine = runEngine()) {
        engine->stopAndFreeAll();
    }
    setRunEngine(nullptr);
}

void ScreenModulLubri::onLeave()
{
    // The tick ends first, so no refresh comes in while the run is taken down. The engine must be
    // gone before dropView destroys the buffers it writes to.
    stopTick();
    if (MeasEngine* engine = runEngine()) {
        engine->stopAndFreeAll();
        setRunEngine(nullptr);
    }
    finishRunPanel();
    dropView();
    saveSettings([] { Config::instance().writeLubriChannel(); });
}

void ScreenModulLubri::onMeasurementFinished()
{
    stopTick();
    refreshPreview();
    finishRunPanel();
    if (MeasEngine* engine = runEngine()) {
        engine->stopAndFreeAll();
        setRunEngine(nullptr);
    }
    // The full refresh polls once more, so a level stored just before the stop is still shown.
    if (view()) {
        view()->refreshAll();
    }
    checkBatteryLow();
    updateSoftKeys();
    updateStatusBar();
    Log::instance().print(0, L"Meas stopped");
}

void ScreenModulLubri::timerEvent(QTimerEvent* event)
{
    if (!isTick(event)) {
        ScreenModulDiagnostic::timerEvent(event);
        return;
    }
    MeasEngine* engine = runEngine();
    // A tick without a measurement or an engine has nothing to show or to end.
    if (!measurement_ || engine == nullptr) {
        return;
    }
    if (view()) {
        view()->refresh();
    }
    refreshPreview();
    refreshRunPanel();
    // Checked after the refresh; an engine that stopped by itself is noticed here and the run is
    // closed.
    if (!engine->isRunning()) {
        onMeasurementFinished();
    }
}

uint8_t& ScreenModulLubri::channelSetting() const { return ModuleSettings::live().lubriChannel; }

std::unique_ptr<ChannelSettingsDialog> ScreenModulLubri::makeSettingsDialog(uint8_t channel) const
{
    return std::make_unique<LubriDialog>(channel);
}

RunView* ScreenModulLubri::makeView()
{
    measurement_ = std::make_unique<LubriMeasurement>();
    // Must come before the window is made: its constructor reads the level node and attaches to
    // the spectrum buffer.
    measurement_->setup(channelSetting());
    return new WndLubri(*measurement_, this);
}

void ScreenModulLubri::dropView()
{
    // The window holds a reference to the measurement, so it goes first.
    ScreenModulChannelView::dropView();
    measurement_.reset();
}

void ScreenModulLubri::startRun()
{
    // startRefused comes last and is asked only when a start is possible at all.
    if (isMeasuring() || !view() || !measurement_ || startRefused()) {
        return;
    }
    Log::instance().print(0, L"Starting meas");
    k6200::InstrumentState::instance().resetUnitStatus();
    updateStatusBar();
    std::vector<std::wstring> errors;
    // No engine exists yet at this point, so the shared ending only resets the page.
    if (!signalBoardReady()) {
        onMeasurementFinished();
        return;
    }
    setRunEngine(makeRunEngine());
    MeasEngine& engine = *runEngine();
    if (!engine.open(makeRunInputs(), errors)) {
        failStart(errors);
        return;
    }
    engine.setUnitsStopMode(1);
    engine.setUnitsTriggerMode(0);
    engine.setUnitsTriggerParam(0);
    // Both buffers have to be accepted before prepare; one refusal ends the start.
    for (k6200::DataBuffer* buffer : measurement_->buffers()) {
        int32_t status = 0;
        std::vector<std::wstring> warnings;
        if (!engine.addBuffer(buffer, status, errors, warnings)) {
            failStart(errors);
            return;
        }
    }
    if (!engine.prepare(errors)) {
        failStart(errors);
        return;
    }
    askRecordAnalysisStart();
    createMeasStatusPanel(statusBar(), false);
    // Emptied before the engine starts, so the first level of this run becomes the reference and
    // nothing of the last run stays on show.
    measurement_->restart();
    view()->refreshAll();
    if (!engine.start()) {
        failStart(errors);
        return;
    }
    // Started only after the engine runs, because the tick takes an engine that is not running for
    // the end of the run.
    startTick(lubricationTickMs);
    updateSoftKeys();
}

void ScreenModulLubri::failStart(std::vector<std::wstring>& errors)
{
    // A start that fails without any error line ends without a message.
    if (!errors.empty()) {
        showMessageLines(MessagesTexts.Error, errors);
    }
    onMeasurementFinished();
}
