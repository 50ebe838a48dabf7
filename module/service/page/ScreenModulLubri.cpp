/*
 * Lets the user pick one channel, then measures it and shows it live. openSettings() builds the
 * measurement and the window on it; start() gives the measurement's buffers to an engine, whose
 * threads fill them while a timer redraws the window. Stopping only asks the devices to stop: the
 * timer notices that the engine has come to rest and calls onMeasurementFinished(), which also
 * cleans up after a failed start. The engine writes to the buffers and the window refers to the
 * measurement, so a teardown frees the engine first, then the window, then the measurement.
 */
#include "module/service/page/ScreenModulLubri.h"

#include <QTimerEvent>

#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/settings/Config.h"
#include "core/settings/ModuleSettings.h"
#include "core/util/Printf.h"
#include "device/engine/MeasEngine.h"
#include "device/ftdi/FtdiLibrary.h"
#include "device/usb/UsbUnitTable.h"
#include "module/service/page/ChannelSettingsDialog.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/LubriTexts.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/ModulsTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/MeasStatusPanel.h"

namespace {

constexpr int runTickMs = 125;

// A reference into the live settings: assigning to it changes the setting. Channels count from 0
// here and from 1 in the status bar.
uint8_t& channelSetting() { return ModuleSettings::live().lubriChannel; }

} // namespace

ScreenModulLubri::ScreenModulLubri()
    : ScreenModulLubri(FtdiLibrary::instance(), UsbUnitTable::instance())
{
}

ScreenModulLubri::ScreenModulLubri(FtdiDriver& driver, const UsbUnitTable& units)
    : driver_(driver)
    , units_(units)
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
    // The timer goes first so that no tick meets a half-closed run, and the engine ends before
    // destroyWindow() takes its buffers away.
    if (timer_ != 0) {
        killTimer(timer_);
        timer_ = 0;
    }
    if (MeasEngine* engine = runEngine()) {
        engine->stopAndFreeAll();
        setRunEngine(nullptr);
    }
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->finish();
        destroyMeasStatusPanel();
    }
    destroyWindow();
    if (!Config::instance().currentFile().empty()) {
        Config::instance().writeLubriChannel();
    }
}

bool ScreenModulLubri::openMenu3()
{
    // During a run the key still counts as handled, but the dialog stays shut, since a new channel
    // would replace the buffers being filled.
    if (!isMeasuring()) {
        openSettings();
    }
    return true;
}

bool ScreenModulLubri::onEnterKey()
{
    // Open run windows take the key for themselves, so the press that closes them doesn't start a
    // run.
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
    // The run panel comes before a menu and a menu before a list; the page's own keys are set only
    // when none of them is open.
    if (setRunPanelKeys()) {
        return;
    }
    if (menu() != nullptr) {
        setMenuSoftKeys();
        return;
    }
    if (list() != nullptr) {
        setListSoftKeys();
        return;
    }
    SoftKeyBar& keys = SoftKeyBar::normal();
    const bool measuring = isMeasuring();
    keys.setKeyText(softkeys::F5Key, KeyPictureId::None, L"", false);
    keys.setKey(softkeys::F6Key, KeyPictureId::None, &MenuTexts.Sensors, !measuring);
    keys.setKey(softkeys::F7Key, KeyPictureId::None, &MenuTexts.LubriSettings, !measuring);
    keys.setKey(softkeys::F8Key, KeyPictureId::None, &MenuTexts.Global, !measuring);
    keys.setKey(softkeys::F9Key, KeyPictureId::None, &MenuTexts.MainScreen, !measuring);
    for (int key : { softkeys::F10Key, softkeys::TabKey, softkeys::F2Key, softkeys::F3Key }) {
        keys.setKeyText(key, KeyPictureId::None, L"", false);
    }
    if (window_) {
        keys.setKey(softkeys::EnterKey, KeyPictureId::Start, &ButtonsTexts.Start, !measuring);
        keys.setKey(softkeys::EscKey, KeyPictureId::Stop, &ButtonsTexts.Stop, measuring);
    } else {
        keys.setKeyText(softkeys::EnterKey, KeyPictureId::None, L"", false);
        keys.setKeyText(softkeys::EscKey, KeyPictureId::None, L"", false);
    }
    SoftKeyBar::refreshStandardKeyIcons();
    for (int key : { softkeys::RightKey, softkeys::LeftKey, softkeys::DownKey, softkeys::UpKey }) {
        keys.setKeyEnabled(key, false);
    }
}

void ScreenModulLubri::updateStatusBar()
{
    CMyStatusBar* bar = statusBar();
    if (bar == nullptr) {
        return;
    }
    const std::wstring title = list() != nullptr ? ModulsTexts.Lubri.str()
                                                 : printfText(L"%s %d", MenuSensorsTexts.Ac.str(), channelSetting() + 1);
    bar->setRowText(title, 0, CMyStatusBar::Left);
}

void ScreenModulLubri::stopMeasurement()
{
    if (MeasEngine* engine = runEngine()) {
        engine->stopDevices(false);
    }
}

void ScreenModulLubri::onMeasurementFinished()
{
    // Timer, panel and engine are each tested first, because a failed start arrives here without a
    // timer and perhaps without a panel or engine.
    if (timer_ != 0) {
        killTimer(timer_);
        timer_ = 0;
    }
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->finish();
        destroyMeasStatusPanel();
    }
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

std::unique_ptr<MeasEngine> ScreenModulLubri::makeRunEngine()
{
    return std::make_unique<MeasEngine>(nullptr, driver_, units_);
}

void ScreenModulLubri::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_) {
        ScreenModul::timerEvent(event);
        return;
    }
    MeasEngine* engine = runEngine();
    if (!measurement_ || engine == nullptr) {
        return;
    }
    if (window_) {
        window_->refresh();
    }
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->refresh();
        // The panel only raises a flag; the run is closed by the test below, in this tick or a
        // later one, when the engine has stopped.
        if (panel->stopRequested()) {
            stopMeasurement();
        }
    }
    // This has to stay last, as it frees the engine that the local pointer refers to.
    if (!engine->isRunning()) {
        onMeasurementFinished();
    }
}

void ScreenModulLubri::resizeEvent(QResizeEvent* event)
{
    ScreenModul::resizeEvent(event);
    layoutWindow();
}

void ScreenModulLubri::openSettings()
{
    if (CMyStatusBar* bar = statusBar()) {
        bar->setRowText(LubriTexts.Settings, 1, CMyStatusBar::Left);
    }
    LubriDialog dialog(channelSetting());
    const bool saved = dialog.runParams();
    if (CMyStatusBar* bar = statusBar()) {
        bar->setRowText(L"", 1, CMyStatusBar::Left);
    }
    // Only a changed channel drops the window and its results. Going from channel 0 to 2 rebuilds
    // both below, while the same channel or a cancel keeps an existing window; without one, even a
    // cancel builds it for the stored channel.
    if (saved && dialog.channel() != channelSetting()) {
        channelSetting() = dialog.channel();
        destroyWindow();
    }
    if (!window_) {
        measurement_ = std::make_unique<LubriMeasurement>();
        measurement_->setup(channelSetting());
        window_ = new WndLubri(*measurement_, this);
        window_->show();
        layoutWindow();
    }
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulLubri::destroyWindow()
{
    // The window goes before the measurement it refers to, and window_ then tests as empty, which
    // openSettings() relies on to build a new one.
    delete window_.data();
    measurement_.reset();
}

void ScreenModulLubri::layoutWindow()
{
    if (!window_) {
        return;
    }
    const int top = statusBar() != nullptr ? statusBar()->bottomEdge() : 0;
    window_->setGeometry(0, top, width(), std::max(0, height() - top));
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
    // A missing driver matters only if a hardware unit is in use.
    if (!driver_.isLoaded() && k6200::InstrumentState::instance().hasHardwareUnit()) {
        showMessage(MessagesTexts.SignalBoardNotConnected);
        onMeasurementFinished();
        return;
    }
    setRunEngine(makeRunEngine());
    MeasEngine& engine = *runEngine();
    if (!engine.open()) {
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
    // The results are reset before engine.start(), so that values of the new run are not cleared
    // again.
    measurement_->restart();
    window_->refreshAll();
    if (!engine.start()) {
        failStart(errors);
        return;
    }
    // The timer starts after the engine, because a tick that finds the engine not running ends the
    // run.
    timer_ = startTimer(runTickMs);
    updateSoftKeys();
}

// An empty list shows no message but the cleanup is done all the same, as when open() fails
// without adding a line.
void ScreenModulLubri::failStart(std::vector<std::wstring>& errors)
{
    if (!errors.empty()) {
        showMessageLines(MessagesTexts.Error, errors);
    }
    onMeasurementFinished();
}
