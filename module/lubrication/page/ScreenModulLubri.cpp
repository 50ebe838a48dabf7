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
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/MeasStatusPanel.h"

namespace {

constexpr int lubricationTickMs = 125;

uint8_t& lubricationChannel() { return ModuleSettings::live().lubriChannel; }

} // namespace

ScreenModulLubri::ScreenModulLubri()
    : ScreenModulLubri(FtdiLibrary::instance(), UsbUnitTable::instance())
{
}

ScreenModulLubri::ScreenModulLubri(FtdiDriver& driver, const UsbUnitTable& units)
    : ScreenModulDiagnostic(driver, units)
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

void ScreenModulLubri::onCreated() { openSettings(); }

void ScreenModulLubri::onEnter()
{
    ScreenModul::onEnter();
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulLubri::onLeave()
{
    stopTick();
    if (MeasEngine* engine = runEngine()) {
        engine->stopAndFreeAll();
        setRunEngine(nullptr);
    }
    finishRunPanel();
    destroyWindow();
    if (!Config::instance().currentFile().empty()) {
        Config::instance().writeLubriChannel();
    }
}

bool ScreenModulLubri::openMenu3()
{
    if (!isMeasuring()) {
        openSettings();
    }
    return true;
}

bool ScreenModulLubri::onEnterKey()
{
    if (closeRunWindows()) {
        return true;
    }
    if (!window_) {
        return false;
    }
    start();
    return true;
}

bool ScreenModulLubri::onEscKey()
{
    if (!isMeasuring()) {
        return false;
    }
    stopMeasurement();
    return true;
}

void ScreenModulLubri::onSettingsChanged()
{
    if (window_) {
        window_->refreshAll();
    }
    layoutWindow();
}

void ScreenModulLubri::updateSoftKeys()
{
    if (setOverlayKeys()) {
        return;
    }
    setMenuKeys(&MenuTexts.LubriSettings, !isMeasuring());
    setStartStopKeys(window_ != nullptr);
}

void ScreenModulLubri::updateStatusBar() { showChannelStatus(ModulsTexts.Lubri, lubricationChannel()); }

void ScreenModulLubri::stopMeasurement()
{
    if (MeasEngine* engine = runEngine()) {
        engine->stopDevices(false);
    }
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
    if (window_) {
        window_->refreshAll();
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
    if (!measurement_ || engine == nullptr) {
        return;
    }
    if (window_) {
        window_->refresh();
    }
    refreshPreview();
    refreshRunPanel();
    if (!engine->isRunning()) {
        onMeasurementFinished();
    }
}

void ScreenModulLubri::resizeEvent(QResizeEvent* event)
{
    ScreenModulDiagnostic::resizeEvent(event);
    layoutWindow();
}

void ScreenModulLubri::openSettings()
{
    LubriDialog dialog(lubricationChannel());
    const bool saved = runSettingsDialog(LubriTexts.Settings.str(), [&] { return dialog.runParams(); });
    if (saved && dialog.channel() != lubricationChannel()) {
        lubricationChannel() = dialog.channel();
        destroyWindow();
    }
    if (!window_) {
        measurement_ = std::make_unique<LubriMeasurement>();
        measurement_->setup(lubricationChannel());
        window_ = new WndLubri(*measurement_, this);
        window_->show();
        layoutWindow();
    }
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulLubri::destroyWindow()
{
    deletePreview();
    delete window_.data();
    measurement_.reset();
}

void ScreenModulLubri::layoutWindow()
{
    if (!window_) {
        return;
    }
    window_->setGeometry(layoutPreview());
}

void ScreenModulLubri::start()
{
    if (isMeasuring() || !window_ || !measurement_ || checkBatteryLow()) {
        return;
    }
    Log::instance().print(0, L"Starting meas");
    k6200::InstrumentState::instance().resetUnitStatus();
    updateStatusBar();
    std::vector<std::wstring> errors;
    if (!signalBoardReady()) {
        onMeasurementFinished();
        return;
    }
    setRunEngine(makeRunEngine());
    MeasEngine& engine = *runEngine();
    if (!engine.open(errors)) {
        failStart(errors);
        return;
    }
    engine.setUnitsStopMode(1);
    engine.setUnitsTriggerMode(0);
    engine.setUnitsTriggerParam(0);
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
    measurement_->restart();
    window_->refreshAll();
    if (!engine.start()) {
        failStart(errors);
        return;
    }
    startTick(lubricationTickMs);
    updateSoftKeys();
}

void ScreenModulLubri::failStart(std::vector<std::wstring>& errors)
{
    if (!errors.empty()) {
        showMessageLines(MessagesTexts.Error, errors);
    }
    onMeasurementFinished();
}
