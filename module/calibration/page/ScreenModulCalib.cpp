/*
 * Runs calibration measurements from the keypad or under a station's control, and looks after
 * their settings, display and report. start takes over or makes the engine, and a periodic tick
 * then fetches results until it finds the run ended and calls onMeasurementFinished, which cleans
 * up, shows errors and may begin the report. Stopping is therefore a request that takes effect at
 * a later tick. On the station's side, a retry timer opens the line and hands a ready engine to
 * start. The station thread uses both engine and line, so it has to end before either is
 * destroyed.
 */
#include "module/calibration/page/ScreenModulCalib.h"

#include <QTimerEvent>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/paths/PathTable.h"
#include "core/settings/Config.h"
#include "core/util/Printf.h"
#include "device/calibration/KpEngine.h"
#include "device/calibration/KpThread.h"
#include "device/ftdi/CommDevFtdi.h"
#include "device/ftdi/FtdiLibrary.h"
#include "device/usb/UsbUnitTable.h"
#include "module/calibration/model/CalibReport.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "text/sections/BalancerProtocolTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/CalibDlgTexts.h"
#include "text/sections/CalibTexts.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/ModulsTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CalibDialog.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/pages/ChannelSetup.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/MeasStatusPanel.h"

namespace {

// Period of runTick, which is how long a new result or a finished run can go unnoticed by the
// page.
constexpr int calibrationTickMs = 125;
constexpr int connectRetryMs = 2000;
// The report waits this long after its notice, so the user sees that it is written.
constexpr int reportPauseMs = 1000;
constexpr uint32_t lineTimeoutMs = 500;

std::filesystem::path calibFile() { return platform::fsPath(k6200::PathTable::current().calibConfigPath()); }

std::filesystem::path reportFile(const CalibProcedureConfig& config)
{
    return calibReportFile(platform::fsPath(k6200::PathTable::current().dataFolder), config.view.csvPath);
}

} // namespace

ScreenModulCalib::ScreenModulCalib()
    : ScreenModulCalib(FtdiLibrary::instance(), UsbUnitTable::instance(), FtdiLibrary::instance())
{
}

ScreenModulCalib::ScreenModulCalib(FtdiDriver& unitDriver, const UsbUnitTable& units, FtdiDriver& stationDriver)
    : ScreenModulDiagnostic(unitDriver, units)
    , stationDriver_(stationDriver)
{
}

ScreenModulCalib::~ScreenModulCalib()
{
    // The station thread was built on a reference to the engine, so it is stopped first.
    dropStation();
    engine_.reset();
}

void ScreenModulCalib::onCreated()
{
    // The file is read first because its report path decides whether there is old data to ask
    // about.
    readCalibFile(calibFile(), config_, comm_);
    if (!config_.view.csvPath.empty()) {
        const std::filesystem::path csv = reportFile(config_);
        std::error_code error;
        // On failure file_size returns the largest unsigned value, which is also above 0. The
        // error check is what keeps a missing report from raising the question.
        if (std::filesystem::file_size(csv, error) > 0 && !error) {
            CMsgDlg question(CalibDlgTexts.DeleteOldDataQuestion, answer::YesNo);
            if (question.runModal() == static_cast<int>(answer::Yes)) {
                // The report is emptied to length 0 rather than removed, and only after a Yes.
                std::filesystem::resize_file(csv, 0, error);
                if (error) {
                    showMessage(MessagesTexts.Error, CalibDlgTexts.DataCouldNotBeDeleted);
                }
            }
        }
    }
    openSettings();
}

void ScreenModulCalib::onEnter()
{
    ScreenModul::onEnter();
    // Replaces the sensors of all AC inputs for as long as the page is open; onLeave reads the
    // user's own back.
    neutralSensors();
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulCalib::onLeave()
{
    // Thread, engine and timers end before the display goes, so nothing is left that would deliver
    // results to it.
    dropStation();
    if (engine_) {
        engine_->stop();
        engine_.reset();
    }
    stopTick();
    if (connectTimer_ != 0) {
        killTimer(connectTimer_);
        connectTimer_ = 0;
    }
    finishRunPanel();
    // A report still in its pause is written at once, since its timer would not fire for a page
    // that has been left.
    if (reportTimer_ != 0) {
        writeReport();
    }
    // display_ is a QPointer, so it turns null by itself when the window is deleted. Deleting it
    // while already null does nothing.
    delete display_.data();
    saveSettingsFile();
    // The user's own sensors come back from the settings file.
    if (!Config::instance().currentFile().empty()) {
        Config::instance().readSensors();
    }
    sendChannelSetupToUnits();
}

// The existence of the engine counts, not whether its loop runs. The page thus still measures
// after a stop request, until onMeasurementFinished releases the engine.
bool ScreenModulCalib::isMeasuring() const { return engine_ != nullptr; }

bool ScreenModulCalib::openMenu3()
{
    if (!isMeasuring()) {
        openSettings();
    }
    return true;
}

bool ScreenModulCalib::onEnterKey()
{
    if (closeRunWindows()) {
        return true;
    }
    if (isMeasuring()) {
        stopMeasurement();
    } else if (connection_ == Connection::Idle) {
        // While a connection is being sought, Enter starts nothing, as the run belongs to the
        // station once the line opens.
        start(nullptr);
    }
    return true;
}

bool ScreenModulCalib::onEscKey()
{
    stopIfRunPanelShown();
    return true;
}

bool ScreenModulCalib::onTabKey()
{
    if (!isMeasuring()) {
        neutralSensors();
        updateSoftKeys();
    }
    return true;
}

bool ScreenModulCalib::onF10Key()
{
    // F10 steps through the connection: begin seeking, give up seeking, or disconnect. Seeking
    // does not begin during a keypad run.
    switch (connection_) {
    case Connection::Idle:
        Log::instance().print(0, L"shift kdown: start connecting");
        if (!isMeasuring()) {
            connection_ = Connection::Connecting;
            // The first attempt comes with the first timer event, 2000 ms after the key, not at
            // once.
            connectTimer_ = startTimer(connectRetryMs);
        }
        break;
    case Connection::Connecting:
        Log::instance().print(0, L"shift kdown: stop connecting");
        killTimer(connectTimer_);
        connectTimer_ = 0;
        connection_ = station_ ? Connection::Connected : Connection::Idle;
        break;
    case Connection::Connected:
        Log::instance().print(0, L"shift kdown: seasuring");
        // The state stays Connected here. runTick sees that the station thread has ended and then
        // returns the page to Idle.
        stopMeasurement();
        break;
    }
    updateSoftKeys();
    updateStatusBar();
    return true;
}

void ScreenModulCalib::onSettingsChanged() { rebuildDisplay(); }

void ScreenModulCalib::updateSoftKeys()
{
    if (setOverlayKeys()) {
        return;
    }
    SoftKeyBar& keys = SoftKeyBar::normal();
    const bool measuring = isMeasuring();
    setMenuKeys(&CalibTexts.Settings, !measuring);
    // The page's neutral sensors stand while it is open.
    keys.setKeyEnabled(softkeys::F6Key, false);
    keys.setKey(softkeys::EnterKey, measuring ? KeyPictureId::MirroredStop : KeyPictureId::Start,
        measuring ? &ButtonsTexts.Stop : &ButtonsTexts.Start, true);
    keys.setKeyText(softkeys::TabKey, KeyPictureId::None, L"ICP\noff", !measuring && someIcpOn());
    // Indexed by the value of Connection, so the order must be Idle, Connecting, Connected. The
    // status bar texts below follow the same rule.
    static constexpr std::wstring_view connectionLabels[] = { L"Connect", L"Stop\nConnect", L"Disconnect" };
    keys.setKeyText(softkeys::F10Key, KeyPictureId::None, connectionLabels[static_cast<int>(connection_)], true);
    SoftKeyBar::refreshStandardKeyIcons();
    for (int key : { softkeys::EscKey, softkeys::F2Key, softkeys::F3Key }) {
        keys.setKeyText(key, KeyPictureId::None, L"", false);
    }
    for (int key : { softkeys::RightKey, softkeys::LeftKey, softkeys::DownKey, softkeys::UpKey }) {
        keys.setKeyEnabled(key, false);
    }
}

void ScreenModulCalib::updateStatusBar()
{
    CMyStatusBar* bar = statusBar();
    if (bar == nullptr) {
        return;
    }
    if (list() == nullptr) {
        // Channels count from 0 inside and from 1 on the screen: channel 0 reads "AC 1".
        bar->setRowText(printfText(L"%s (%s %d)", ModulsTexts.Calibration.str(), MenuSensorsTexts.Ac.str(),
                            config_.board.channel + 1),
            0, CMyStatusBar::Left);
    }
    static constexpr std::wstring_view connectionTexts[] = { L"", L"Connecting", L"Connected" };
    bar->setRowText(connectionTexts[static_cast<int>(connection_)], 1, CMyStatusBar::Left);
}

void ScreenModulCalib::stopMeasurement()
{
    // Both are only asked to stop. The objects stay until onMeasurementFinished, which reads their
    // errors before releasing them.
    if (engine_) {
        engine_->stop();
    }
    if (station_) {
        station_->requestStop();
    }
}

void ScreenModulCalib::onMeasurementFinished()
{
    // The tick stops first, so that runTick cannot enter this method again while a message box is
    // open.
    stopTick();
    finishRunPanel();
    if (station_) {
        station_->stopAndWait();
        // Outcome and text are read after the thread has ended and before dropStation destroys it.
        // The message comes last, when the line is already released.
        const bool failed = !station_->errorOpen();
        const std::wstring text = station_->lastErrorText();
        dropStation();
        if (failed) {
            showMessage(L"KpThread error", text);
        }
    }
    if (engine_) {
        engine_->stop();
        // The error text lives in the engine, so it is shown before the reset.
        if (!engine_->ok()) {
            showMessage(L"KpEngine error", engine_->errorText());
        }
        engine_.reset();
    }
    if (display_) {
        display_->showResult(result_);
    }
    if (connectTimer_ != 0) {
        killTimer(connectTimer_);
        connectTimer_ = 0;
    }
    connection_ = Connection::Idle;
    checkBatteryLow();
    updateSoftKeys();
    updateStatusBar();
    if (config_.view.exportCsv) {
        beginReport();
    }
    Log::instance().print(0, L"Meas stopped");
}

void ScreenModulCalib::timerEvent(QTimerEvent* event)
{
    const int id = event->timerId();
    if (isTick(event)) {
        // Ids of running Qt timers are not 0, so a timer field set to 0 matches no event here.
        runTick();
    } else if (id == connectTimer_) {
        tryConnecting();
    } else if (id == reportTimer_) {
        writeReport();
    } else {
        ScreenModulDiagnostic::timerEvent(event);
    }
}

void ScreenModulCalib::resizeEvent(QResizeEvent* event)
{
    ScreenModulDiagnostic::resizeEvent(event);
    if (display_) {
        const int top = statusBar() != nullptr ? statusBar()->bottomEdge() : 0;
        // The display takes the area below the status bar: with a page height of 600 and a bar
        // ending at 40 it gets 560. A page lower than the bar gives 0, not a negative height.
        display_->setGeometry(0, top, width(), std::max(0, height() - top));
    }
}

void ScreenModulCalib::openSettings()
{
    std::wstring title = CalibTexts.Settings.str();
    // The text is shared with a soft key, where it may break over lines; a title needs it on one.
    std::replace(title.begin(), title.end(), L'\n', L' ');
    // The dialog works on a copy, so cancelling leaves the current procedure untouched.
    CalibProcedureConfig edited = config_;
    const bool saved = runSettingsDialog(title, [&] { return editCalibration(edited); });
    if (saved) {
        // A KpWnd keeps the configuration it was made with, so a saved change calls for a new one.
        // The old result goes too, as it was measured with the previous settings.
        delete display_.data();
        config_ = edited;
        result_ = KpResult();
    }
    // Also true when the very first dialog is cancelled, so the page gets a display either way.
    if (!display_) {
        rebuildDisplay();
    }
    updateSoftKeys();
    updateStatusBar();
    // Over the page as it now stands, should the file tell a failure.
    if (saved) {
        saveSettingsFile();
    }
}

void ScreenModulCalib::saveSettingsFile()
{
    const std::filesystem::path file = calibFile();
    if (!writeCalibFile(file, config_, comm_)) {
        // errno is taken at once because logging may overwrite it, and is put back for the message
        // that follows.
        const int error = errno;
        // Also where the program ends and no message can be shown any more.
        Log::instance().print(
            0, L"settings not written to %s (%s)", platform::widePath(file), platform::fromUtf8(std::strerror(error)));
        errno = error;
        showErrnoMessage(printfText(std::wstring_view(BalancerProtocolTexts.NotSaved.str()), platform::widePath(file)));
    }
}

void ScreenModulCalib::rebuildDisplay()
{
    delete display_.data();
    display_ = new KpWnd(config_, this);
    const int top = statusBar() != nullptr ? statusBar()->bottomEdge() : 0;
    display_->setGeometry(0, top, width(), std::max(0, height() - top));
    // Qt does not show a child by itself when it is added to a parent already visible, so show()
    // is needed.
    display_->show();
    display_->showResult(result_);
}

void ScreenModulCalib::neutralSensors()
{
    // No ICP supply, 1 mV per mV, no name, angle or gap channel.
    k6200::InstrumentState::instance().setAllAcSensors(k6200::SensorAC {});
    // Changing the stored sensors does not reach the units by itself; the set-up has to be sent
    // after it.
    sendChannelSetupToUnits();
}

bool ScreenModulCalib::someIcpOn() const
{
    const k6200::InstrumentState& state = k6200::InstrumentState::instance();
    for (int32_t channel = 0; channel < state.acChannelCount(); ++channel) {
        if (const k6200::SensorAC* sensor = state.acSensor(channel); sensor != nullptr && sensor->icp != 0) {
            return true;
        }
    }
    return false;
}

// A null engine means a keypad run and one is made here. An engine passed in comes from
// tryConnecting, where the station thread already refers to it.
void ScreenModulCalib::start(std::unique_ptr<KpEngine> engine)
{
    if (isMeasuring() || startRefused()) {
        return;
    }
    // Noted before the engine is moved, because afterwards the pointer is null in both cases.
    const bool local = engine == nullptr;
    Log::instance().print(0, L"Starting meas");
    k6200::InstrumentState::instance().resetUnitStatus();
    updateStatusBar();
    if (!signalBoardReady()) {
        // No engine_ exists yet, but the station may. The argument still owns its engine until
        // this method returns, so the thread is dropped while that engine is alive.
        onMeasurementFinished();
        return;
    }
    engine_ = local ? std::make_unique<KpEngine>(makeRunInputs(), driver(), units()) : std::move(engine);
    // The run gets its own stamp before the configuration is handed to the engine.
    config_.stamp = nextStamp();
    engine_->setConfig(config_);
    askRecordAnalysisStart();
    createMeasStatusPanel(statusBar(), false).setUnitOnly();
    if (local) {
        engine_->start();
    }
    // The tick starts after the engine, because in the Idle state runTick takes an engine that is
    // not running for a finished run.
    startTick(calibrationTickMs);
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulCalib::tryConnecting()
{
    if (station_) {
        return;
    }
    // The station's thread needs its engine from the start; the run takes it over once the line is open.
    auto engine = std::make_unique<KpEngine>(makeRunInputs(), driver(), units());
    // The line and the engine must exist before the thread object, which takes references to both.
    line_ = std::make_unique<CommDevFtdi>(stationDriver_);
    station_ = std::make_unique<KpThread>(*line_, *engine, platform::toUtf8(k6200::InstrumentState::computerName()));
    if (!openCommPort(*line_, *station_, comm_, lineTimeoutMs, lineTimeoutMs)) {
        // The next tick tries again.
        dropStation();
        return;
    }
    // From here on no retry is wanted. The state becomes Connected before start, since a tick in
    // the Idle state would end the run while the station has not yet started the engine.
    killTimer(connectTimer_);
    connectTimer_ = 0;
    connection_ = Connection::Connected;
    start(std::move(engine));
    // start leaves engine_ null when it refuses or fails. The thread is set going only once the
    // page owns the engine; otherwise the connection is taken down, which is harmless if that has
    // already happened.
    if (engine_) {
        station_->start();
    } else {
        dropStation();
        connection_ = Connection::Idle;
    }
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulCalib::runTick()
{
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->refresh();
        // This stops the engine alone. With a station connected, the line stays open, unlike after
        // stopMeasurement.
        if (panel->stopRequested() && engine_) {
            engine_->stop();
        }
    }
    if (engine_) {
        bool settingsChanged = false;
        bool resultChanged = false;
        // Overwrites the page's own configuration and result, and the two flags tell which display
        // update is needed. A rebuilt display already shows the result, so the second branch is
        // skipped then.
        engine_->getResult(config_, result_, settingsChanged, resultChanged);
        if (settingsChanged) {
            // The station's settings are the page's now.
            rebuildDisplay();
            updateStatusBar();
        } else if (resultChanged && !result_.values.empty() && display_) {
            display_->showResult(result_);
        }
    }
    // A failed line stops both sides. The end is handled below once the thread is no longer alive,
    // perhaps only at a later tick.
    if (station_ && !station_->errorOpen()) {
        station_->requestStop();
        if (engine_) {
            engine_->stop();
        }
    }
    switch (connection_) {
    case Connection::Connected:
        // A connected run ends with its thread. An engine that merely stands still does not end
        // it, so the station can pause between measurements.
        if (!station_ || !station_->isAlive() || !engine_) {
            onMeasurementFinished();
        }
        return;
    case Connection::Connecting:
        return;
    case Connection::Idle:
        if (engine_ && !engine_->isRunning()) {
            onMeasurementFinished();
        }
        return;
    }
}

void ScreenModulCalib::dropStation()
{
    if (station_) {
        // Waits for the thread, then destroys it before the line it reads from. With no station
        // present this does nothing, so it may be called repeatedly.
        station_->stopAndWait();
    }
    station_.reset();
    line_.reset();
}

void ScreenModulCalib::beginReport()
{
    // The text is fixed now, so changes to settings or result during the pause do not alter the
    // report.
    reportLine_ = calibReport::line(config_, result_);
    reportNotice_ = std::make_unique<BusyNotice>(CalibTexts.ExportToCsv);
    // repaint() draws immediately, where update() would wait for the event loop.
    repaint();
    reportTimer_ = startTimer(reportPauseMs);
}

void ScreenModulCalib::writeReport()
{
    // Qt timers repeat, so this one is killed before anything else; otherwise the line could be
    // appended again while the error message is open.
    killTimer(reportTimer_);
    reportTimer_ = 0;
    reportNotice_.reset();
    if (!calibReport::append(reportFile(config_), reportLine_)) {
        showErrnoMessage(L"Error write report");
    }
}
