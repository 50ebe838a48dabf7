/*
 * Runs a listening session on one page. start() builds an engine, prepares it for the selected
 * input and starts it; from then on a timer pulls levels, panel state and buffering progress out
 * of the engine and into the widgets. A non-null engine_ is what counts as measuring, so a normal
 * stop takes two steps: stopMeasurement() only asks the engine to stop, and
 * onMeasurementFinished() later takes down timer, panel and engine. Leaving or destroying the page
 * goes through deleteRun(), which does it all at once without a dialog. Selected input and
 * playback speed live in the page and are handed to each new engine.
 */
#include "module/service/page/ScreenModulStethoscope.h"

#include <QTimerEvent>

#include <array>

#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/util/DisplayValue.h"
#include "core/util/Printf.h"
#include "device/audio/MeasEngineStethoscope.h"
#include "device/audio/SpeakerMute.h"
#include "device/ftdi/FtdiLibrary.h"
#include "device/usb/UsbUnitTable.h"
#include "graph/CGraphValues.h"
#include "module/service/page/StethoscopeDialog.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/ModulsTexts.h"
#include "text/sections/StethoscopeTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/ShellMessages.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/MeasStatusPanel.h"

namespace {

constexpr int tickMs = 25;
constexpr int channelCount = 4;
// Gain limits at which updateSoftKeys() disables the lowering and the raising key.
constexpr int32_t lowestGain = -50;
constexpr int32_t highestGain = 100;

} // namespace

ScreenModulStethoscope::ScreenModulStethoscope()
    : ScreenModulStethoscope(FtdiLibrary::instance(), UsbUnitTable::instance(), AudioOutput::defaultSink(),
          SpeakerSwitch { getSpeakerMute, setSpeakerMute })
{
}

// The driver and the unit table are kept as references, so both must outlive the page.
ScreenModulStethoscope::ScreenModulStethoscope(
    FtdiDriver& driver, const UsbUnitTable& units, AudioOutput::SinkFactory sinks, SpeakerSwitch speaker)
    : driver_(driver)
    , units_(units)
    , sinks_(std::move(sinks))
    , speaker_(std::move(speaker))
{
}

// Defined here because the header only forward-declares MeasEngineStethoscope, and the unique_ptr
// needs the full type to destroy it.
ScreenModulStethoscope::~ScreenModulStethoscope() { deleteRun(); }

void ScreenModulStethoscope::onEnter()
{
    ScreenModul::onEnter();
    selected_ = 0;
    // Entering again replaces the widget of the previous entry. On the first entry the pointer is
    // null, and deleting null does nothing.
    delete values_.data();
    values_ = new CGraphValues(this);
    values_->setCount(channelCount);
    for (int i = 0; i < channelCount; ++i) {
        values_->setItemChannel(i, i);
    }
    values_->show();
    layoutView();
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulStethoscope::onLeave()
{
    deleteRun();
    // Deleting the widget also nulls the QPointer, which is why the other methods test values_
    // before they use it.
    delete values_.data();
    BtnWindows::instance().setKeyCaptionsVisible(false);
}

bool ScreenModulStethoscope::openMenu3()
{
    openPlaybackSettings();
    return true;
}

bool ScreenModulStethoscope::onEscKey()
{
    // Esc goes to the run panel first; only if that did not take it does the key pick the third
    // input, index 2.
    if (stopIfRunPanelShown()) {
        return true;
    }
    return selectChannel(2);
}

bool ScreenModulStethoscope::onEnterKey()
{
    if (closeRunWindows()) {
        return true;
    }
    // The engine outlives a stop request, so another Enter before onMeasurementFinished() repeats
    // the stop instead of starting a second run.
    if (engine_) {
        stopMeasurement();
    } else {
        start();
    }
    return true;
}

bool ScreenModulStethoscope::onArrowKey(uint32_t key)
{
    // Left raises and Right lowers the gain, in line with the up and down pictures
    // updateSoftKeys() puts on these two keys.
    switch (key) {
    case vk::Left:
        AudioOutput::setGain(AudioOutput::gain() + 1);
        break;
    case vk::Right:
        AudioOutput::setGain(AudioOutput::gain() - 1);
        break;
    case vk::Up:
        if (speaker_.set) {
            speaker_.set(!muted());
        }
        break;
    default:
        break;
    }
    updateSoftKeys();
    return true;
}

void ScreenModulStethoscope::onSettingsChanged()
{
    if (values_) {
        values_->redraw();
    }
    layoutView();
}

bool ScreenModulStethoscope::selectChannel(uint8_t channel)
{
    // Indexes start at 0: with two AC channels per unit, 0 and 1 are accepted while 2 and 3 change
    // nothing. The key counts as handled either way.
    if (channel >= k6200::InstrumentState::instance().acChannelsPerUnit() || channel == selected_) {
        return true;
    }
    selected_ = channel;
    // A running engine is switched over at once; without one, start() passes selected_ on later.
    if (engine_) {
        engine_->selectChannel(channel);
    }
    updateSoftKeys();
    updateStatusBar();
    return true;
}

bool ScreenModulStethoscope::muted() const
{
    bool state = false;
    // A missing getter or a nonzero return reads as not muted, so the Up key then offers Mute and
    // asks for muting.
    return speaker_.get && speaker_.get(state) == 0 && state;
}

void ScreenModulStethoscope::updateSoftKeys()
{
    // The run panel, an open menu and an open list take over the keys, in this order of
    // precedence. The page's own labels are set only when none of them is there.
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
    const bool listening = isMeasuring();
    const k6200::InstrumentState& state = k6200::InstrumentState::instance();
    keys.setKeyText(softkeys::F5Key, KeyPictureId::None, L"", false);
    keys.setKey(softkeys::F6Key, KeyPictureId::None, &MenuTexts.Sensors, !listening);
    keys.setKey(softkeys::F7Key, KeyPictureId::None, &MenuTexts.PlaybackSettings, state.hasRecordUnit());
    keys.setKey(softkeys::F8Key, KeyPictureId::None, &MenuTexts.Global, !listening);
    keys.setKey(softkeys::F9Key, KeyPictureId::None, &MenuTexts.MainScreen, !listening);
    const int perUnit = state.acChannelsPerUnit();
    // The position in this array is the input index. It must agree with what the key handlers pass
    // to selectChannel(): F10 0, Tab 1, Esc 2, F2 3.
    const std::array<int, channelCount> channelKeys { softkeys::F10Key, softkeys::TabKey, softkeys::EscKey, softkeys::F2Key };
    for (int c = 0; c < channelCount; ++c) {
        // The listened input's key is the marked one.
        const std::wstring label = printfText(L"%s %d", MenuSensorsTexts.Ac.str(), c + 1) + (c == selected_ ? L" \u25c0" : L"");
        // The same channel limit that selectChannel() tests disables the keys of inputs the unit
        // does not have.
        keys.setKeyText(channelKeys[static_cast<size_t>(c)], KeyPictureId::None, label, c < perUnit);
    }
    keys.setKey(softkeys::EnterKey, listening ? KeyPictureId::Stop : KeyPictureId::Start,
        listening ? &ButtonsTexts.Stop : &ButtonsTexts.Start, true);
    keys.setKeyText(softkeys::F3Key, KeyPictureId::None, L"", false);
    SoftKeyBar::refreshStandardKeyIcons();
    keys.setKeyText(softkeys::LeftKey, KeyPictureId::Up, L"", AudioOutput::gain() < highestGain);
    keys.setKeyText(softkeys::RightKey, KeyPictureId::Down, L"", AudioOutput::gain() > lowestGain);
    keys.setKeyEnabled(softkeys::DownKey, false);
    keys.setKey(softkeys::UpKey, KeyPictureId::None, muted() ? &StethoscopeTexts.Unmute : &StethoscopeTexts.Mute, true);
    showGainOnKeys();
}

void ScreenModulStethoscope::showGainOnKeys()
{
    BtnWindows& buttons = BtnWindows::instance();
    buttons.setKeyCaptionsVisible(true);
    // Adding 50 moves the scale to start at zero: gain -50 shows as 0, gain 0 as 50 and gain 100
    // as 150.
    buttons.setFirstKeyCaption(printfText(L"%s %d", StethoscopeTexts.Volume.str(), AudioOutput::gain() + 50));
    buttons.setSecondKeyCaption(L"");
}

void ScreenModulStethoscope::updateStatusBar()
{
    CMyStatusBar* bar = statusBar();
    if (bar == nullptr) {
        return;
    }
    const std::wstring title = list() != nullptr ? ModulsTexts.Stethoscope.str()
                                                 : printfText(L"%s %d", MenuSensorsTexts.Ac.str(), selected_ + 1);
    bar->setRowText(title, 0, CMyStatusBar::Left);
}

void ScreenModulStethoscope::stopMeasurement()
{
    // This is only a request: engine_ stays set and isMeasuring() stays true until
    // onMeasurementFinished() or deleteRun() resets it.
    if (engine_) {
        engine_->stop();
    }
}

void ScreenModulStethoscope::onMeasurementFinished()
{
    // The timer goes first because the modal error dialog below keeps processing events, and ticks
    // would otherwise go on reading the finished engine.
    if (timer_ != 0) {
        killTimer(timer_);
        timer_ = 0;
    }
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->finish();
        destroyMeasStatusPanel();
    }
    if (engine_) {
        // The error has to be fetched before the reset, since the engine holds it.
        const AudioError error = engine_->audioError();
        if (error.stage != AudioError::none) {
            CMsgDlg(L"Audio Error:\n" + error.stageText(), answer::OkCancel).runModal();
        }
        engine_.reset();
    }
    delete buffering_.data();
    if (values_) {
        values_->resetValues();
        values_->redraw();
    }
    // Comes after the engine is gone: isMeasuring() is now false, so Enter shows Start and the
    // menu keys are enabled again.
    updateSoftKeys();
    updateStatusBar();
    Log::instance().print(0, L"Meas stopped");
}

void ScreenModulStethoscope::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_) {
        ScreenModul::timerEvent(event);
        return;
    }
    if (!engine_) {
        return;
    }
    if (values_) {
        std::array<DisplayValue, channelCount> levels {};
        engine_->readLevels(levels.data(), channelCount);
        std::array<CGraphValues::Value, channelCount> shown {};
        for (size_t i = 0; i < levels.size(); ++i) {
            shown[i] = { levels[i].value, levels[i].factor, levels[i].unit, levels[i].sensorError, levels[i].overload };
        }
        values_->setValues(shown.data(), channelCount);
        values_->redraw();
    }
    showGainOnKeys();
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->refresh();
        if (panel->stopRequested()) {
            // The engine is not reset here, so the call on it further down in the same tick stays
            // valid.
            engine_->stop();
        }
    }
    // A negative value means there is no buffering to show and removes the notice. From 0 upwards
    // the notice is created when first needed and then updated; as deletion nulls the pointer, a
    // later buffering phase gets a new one.
    const int32_t percent = engine_->bufferingProgress();
    if (percent < 0) {
        delete buffering_.data();
    } else {
        if (!buffering_) {
            buffering_ = new CNotifyWnd(StethoscopeTexts.Buffering, false, true);
            buffering_->show();
        }
        buffering_->setPercent(percent);
    }
}

void ScreenModulStethoscope::resizeEvent(QResizeEvent* event)
{
    ScreenModul::resizeEvent(event);
    layoutView();
}

void ScreenModulStethoscope::layoutView()
{
    if (!values_) {
        return;
    }
    const int top = statusBar() != nullptr ? statusBar()->bottomEdge() : 0;
    // The height is held at 0 when the page is shorter than the status bar's lower edge: height 20
    // with top 30 would otherwise give -10.
    values_->setGeometry(0, top, width(), std::max(0, height() - top));
    values_->redraw();
}

void ScreenModulStethoscope::start()
{
    if (engine_) {
        return;
    }
    // The driver is required only when there is a hardware unit; without one the run goes ahead
    // although no driver is loaded.
    if (!driver_.isLoaded() && k6200::InstrumentState::instance().hasHardwareUnit()) {
        showMessage(MessagesTexts.SignalBoardNotConnected);
        return;
    }
    Log::instance().print(0, L"Starting meas");
    engine_ = std::make_unique<MeasEngineStethoscope>(false, driver_, units_, sinks_);
    k6200::InstrumentState::instance().resetUnitStatus();
    std::vector<std::wstring> errors;
    // Neither panel nor timer exists yet, so dropping the engine is all there is to undo on
    // failure.
    if (!engine_->prepare(errors, selected_)) {
        showMessageLines(MessagesTexts.Error, errors);
        engine_.reset();
        return;
    }
    engine_->selectChannel(selected_);
    engine_->setPlaybackSpeed(playbackSpeed_);
    askRecordAnalysisStart();
    createMeasStatusPanel(statusBar(), false);
    // By now the panel is up, so a failed start has to remove it together with the engine. The
    // timer is started only after success.
    if (!engine_->start(mainWindowTarget(), shellmsg::WM_MEAS_THREAD_ENDED)) {
        engine_.reset();
        destroyMeasStatusPanel();
        return;
    }
    timer_ = startTimer(tickMs);
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulStethoscope::openPlaybackSettings()
{
    if (CMyStatusBar* bar = statusBar()) {
        bar->setRowText(StethoscopeTexts.PlaybackSettings, 1, CMyStatusBar::Left);
    }
    StethoscopeDialog dialog(playbackSpeed_);
    // A cancelled dialog or an unchanged speed leaves the engine alone. A new speed is also kept
    // in the page, so later runs begin with it.
    if (dialog.runParams() && dialog.playbackSpeed() != playbackSpeed_) {
        playbackSpeed_ = dialog.playbackSpeed();
        if (engine_) {
            engine_->setPlaybackSpeed(playbackSpeed_);
        }
    }
    if (CMyStatusBar* bar = statusBar()) {
        bar->setRowText(L"", 1, CMyStatusBar::Left);
    }
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulStethoscope::deleteRun()
{
    // Both onLeave() and the destructor come here, so each part is checked first and a second call
    // finds nothing left to do.
    if (timer_ != 0) {
        killTimer(timer_);
        timer_ = 0;
    }
    if (engine_) {
        engine_->stop();
        engine_.reset();
    }
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->finish();
        destroyMeasStatusPanel();
    }
    delete buffering_.data();
}
